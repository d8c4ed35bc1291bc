# The one definition of a library of the tree, for the suite's build and the fuzz build.
get_filename_component(KT_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# The folders are the libraries, from the bottom up. Each folder's CMakeLists.txt declares its
# library with kt_library(); tests/layers.cmake reads the same declarations to check that no
# source includes what its library does not depend on.
#
#   kt_library(<target> [SYSTEM | PURE] [CURSES <file>...] [INTERNAL <header>...]
#              SOURCES <file>... [DEPENDS <target>...] [LINKS <other libraries>...])
#
# SYSTEM: the one folder that may use the machine's own headers (POSIX, curses); PURE: no
# stream I/O either; CURSES: its files that may use curses; INTERNAL: its headers no other
# folder may include; DEPENDS: the suite's libraries it links and may include; LINKS:
# libraries from outside the tree.
function(kt_library target)
  cmake_parse_arguments(arg "SYSTEM;PURE" "" "CURSES;INTERNAL;SOURCES;DEPENDS;LINKS" ${ARGN})
  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${KT_ROOT})
  target_link_libraries(${target} PUBLIC ${arg_DEPENDS} ${arg_LINKS})
endfunction()
