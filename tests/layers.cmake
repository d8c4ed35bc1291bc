# The layers of the tree, read from the #include lines of its sources:
#  - the console core (every file of console/ but the platform ones below) reaches no platform
#    header, no curses, termios or stream I/O, and nothing above the console;
#  - curses is used in console/terminal.cpp and nowhere else;
#  - the programs and what they share reach neither the terminal nor curses nor termios;
#  - main/ and paylog/ never include each other.
# Each breach is one line naming the file and the include.
#
#   cmake -DSOURCE_DIR=<tree> -P tests/layers.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# console/ files of the platform library: the real machine behind the device boundary.
set(platform_files
  console/dump.cpp console/dump.h
  console/file_lock.cpp console/file_lock.h
  console/files.cpp
  console/printer.cpp
  console/program.cpp console/program.h
  console/terminal.cpp console/terminal.h)
set(platform_headers console/dump.h console/program.h console/terminal.h)
set(curses_headers curses.h ncurses.h ncursesw/curses.h ncursesw/ncurses.h ncurses/curses.h
  ncurses/ncurses.h term.h)
set(program_dirs main paylog existing suite tools export print)
set(all_dirs console ${program_dirs} tests fuzz bench)

set(breaches 0)
function(breach file include why)
  message("${file}: includes ${include}: ${why}")
  math(EXPR count "${breaches} + 1")
  set(breaches ${count} PARENT_SCOPE)
endfunction()

foreach(dir ${all_dirs})
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
  list(SORT sources)
  foreach(file ${sources})
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(name "${CMAKE_MATCH_2}")
      if(CMAKE_MATCH_1 STREQUAL "<")
        set(quoted FALSE)
        set(shown "<${name}>")
      else()
        set(quoted TRUE)
        set(shown "\"${name}\"")
      endif()

      if(name IN_LIST curses_headers AND NOT file STREQUAL "console/terminal.cpp")
        breach(${file} ${shown} "only console/terminal.cpp uses curses")
      endif()

      if(dir STREQUAL "console")
        if(quoted AND NOT name MATCHES "^console/")
          breach(${file} ${shown} "the console includes nothing above it")
        elseif(NOT file IN_LIST platform_files)
          if(name IN_LIST platform_headers OR name MATCHES "\\.cpp$")
            breach(${file} ${shown} "the console core reaches no platform code")
          elseif(name MATCHES "^(termios\\.h|fstream|iostream)$")
            breach(${file} ${shown} "the console core does no terminal or stream I/O")
          endif()
        endif()
      endif()

      if(dir IN_LIST program_dirs)
        if(name STREQUAL "platform/terminal.h" OR name STREQUAL "termios.h")
          breach(${file} ${shown} "programs reach the terminal through the console only")
        endif()
      endif()

      if((dir STREQUAL "main" AND name MATCHES "^paylog/") OR
         (dir STREQUAL "paylog" AND name MATCHES "^main/"))
        breach(${file} ${shown} "main/ and paylog/ never include each other")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} include(s) break the layers")
endif()
