# The layers of the tree, read from its #include lines against the libraries its folders
# declare. The one place a library and its dependencies are stated is the kt_library() (or,
# for a folder of programs only, kt_executable()) call of its folder's CMakeLists.txt; this
# reads those calls, so the check cannot drift from the build:
#  - a folder holds one library, and every source file of it is built;
#  - a source includes its own folder and the folders its library depends on (directly or
#    through others), nothing else of the tree, and never a .cpp file;
#  - the machine's own headers (POSIX, curses) only in a SYSTEM library, curses only in the
#    files it names as CURSES; a PURE library does no stream I/O;
#  - a library's INTERNAL headers only in its own folder.
# tests/, fuzz/ and bench/ may include any folder, but not curses. Each breach is one line
# naming the file and the include (or the folder).
#
#   cmake -DSOURCE_DIR=<tree> -P tests/layers.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(free_dirs tests fuzz bench)
set(curses_headers curses.h ncurses.h ncursesw/curses.h ncursesw/ncurses.h ncurses/curses.h
  ncurses/ncurses.h term.h)
# The machine's own headers: what a pure or a program folder reaches only through the platform.
set(system_regex "^(unistd|fcntl|signal|pthread|termios|dirent|poll|spawn|strings|sched|pwd|grp|dlfcn|syslog|utime|wait|langinfo)\\.h$|^(sys|linux|netinet|arpa|asm|bits)/")
set(io_regex "^(fstream|iostream|cstdio|stdio\\.h)$")

set(breaches 0)
function(breach file what why)
  message("${file}: ${what}: ${why}")
  math(EXPR count "${breaches} + 1")
  set(breaches ${count} PARENT_SCOPE)
endfunction()

# The library declarations: per folder, its target, flags and lists.
file(GLOB folder_lists RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*/CMakeLists.txt")
list(SORT folder_lists)
set(folders "")
foreach(list_file ${folder_lists})
  get_filename_component(dir "${list_file}" DIRECTORY)
  if(dir IN_LIST free_dirs)
    continue()
  endif()
  file(READ "${SOURCE_DIR}/${list_file}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "kt_library\\([^)]*\\)" libraries "${text}")
  string(REGEX MATCHALL "kt_executable\\([^)]*\\)" executables "${text}")
  list(LENGTH libraries count)
  if(count GREATER 1)
    breach(${dir} "declares ${count} libraries" "a folder holds one library")
  endif()
  set(built "")
  if(count GREATER 0)
    list(GET libraries 0 call)
    string(REGEX REPLACE "^kt_library\\(|\\)$" "" call "${call}")
    separate_arguments(args UNIX_COMMAND "${call}")
    list(POP_FRONT args target)
    cmake_parse_arguments(lib "SYSTEM;PURE" "" "CURSES;INTERNAL;SOURCES;DEPENDS;LINKS" ${args})
    set(dir_${dir}_system ${lib_SYSTEM})
    set(dir_${dir}_pure ${lib_PURE})
    set(dir_${dir}_curses ${lib_CURSES})
    set(dir_${dir}_internal ${lib_INTERNAL})
    set(dir_${dir}_depends ${lib_DEPENDS})
    set(folder_of_${target} ${dir})
    list(APPEND built ${lib_SOURCES})
  else()
    # A folder of programs only: what its executables link is what it depends on.
    set(dir_${dir}_depends "")
  endif()
  foreach(call ${executables})
    string(REGEX REPLACE "^kt_executable\\(|\\)$" "" call "${call}")
    separate_arguments(args UNIX_COMMAND "${call}")
    list(POP_FRONT args name main)
    list(APPEND built ${main})
    if(count EQUAL 0)
      list(APPEND dir_${dir}_depends ${args})
    endif()
  endforeach()
  set(dir_${dir}_built ${built})
  list(APPEND folders ${dir})
endforeach()

# Each folder's reach: its own and every folder its library depends on, through the others.
foreach(dir ${folders})
  set(reach ${dir})
  set(todo ${dir_${dir}_depends})
  while(todo)
    list(POP_FRONT todo target)
    if(NOT DEFINED folder_of_${target})
      breach(${dir} "depends on ${target}" "no folder declares that library")
      continue()
    endif()
    set(to ${folder_of_${target}})
    if(NOT to IN_LIST reach)
      list(APPEND reach ${to})
      list(APPEND todo ${dir_${to}_depends})
    endif()
  endwhile()
  set(dir_${dir}_reach ${reach})
endforeach()

foreach(dir ${folders} ${free_dirs})
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${dir}")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
  list(SORT sources)
  foreach(file ${sources})
    get_filename_component(leaf "${file}" NAME)
    file(RELATIVE_PATH local "${SOURCE_DIR}/${dir}" "${SOURCE_DIR}/${file}")
    if(dir IN_LIST folders AND file MATCHES "\\.cpp$" AND NOT local IN_LIST dir_${dir}_built)
      breach(${file} "not built" "every source of a folder is in its library or a program")
    endif()

    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(name "${CMAKE_MATCH_2}")
      if(CMAKE_MATCH_1 STREQUAL "<")
        set(quoted FALSE)
        set(shown "includes <${name}>")
      else()
        set(quoted TRUE)
        set(shown "includes \"${name}\"")
      endif()

      if(name MATCHES "\\.cpp$")
        breach(${file} "${shown}" "a source file is built, never included")
      endif()

      if(name IN_LIST curses_headers AND NOT (dir IN_LIST folders AND local IN_LIST dir_${dir}_curses))
        breach(${file} "${shown}" "curses only in the terminal files of the platform")
      endif()

      if(dir IN_LIST free_dirs)
        continue()
      endif()

      if(NOT quoted AND name MATCHES "${system_regex}" AND NOT dir_${dir}_system)
        breach(${file} "${shown}" "the machine's own headers only in the platform")
      endif()
      if(NOT quoted AND name MATCHES "${io_regex}" AND dir_${dir}_pure)
        breach(${file} "${shown}" "a pure library does no stream I/O")
      endif()

      if(quoted AND name MATCHES "^([^/]+)/(.*)$")
        set(to "${CMAKE_MATCH_1}")
        set(header "${CMAKE_MATCH_2}")
        if(NOT to IN_LIST dir_${dir}_reach)
          breach(${file} "${shown}" "${dir}/ does not depend on ${to}/")
        elseif(NOT to STREQUAL dir AND header IN_LIST dir_${to}_internal)
          breach(${file} "${shown}" "${to}/${header} is internal to ${to}/")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} breach(es) of the layers")
endif()
