# The layer rules on a small tree of their own: a clean tree passes, and every kind of breach
# is named with its file and include.
#
#   cmake -DWORK_DIR=<scratch directory> -P tests/layers_test.cmake
cmake_minimum_required(VERSION 3.20)

set(rules "${CMAKE_CURRENT_LIST_DIR}/layers.cmake")
set(tree "${WORK_DIR}/layers_tree")

function(tree_file path text)
  file(WRITE "${tree}/${path}" "${text}\n")
endfunction()

function(run_rules out_result out_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${tree}" -P "${rules}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

# A tree that keeps every rule: a pure core, a platform with curses in one file, a library
# above both, two programs beside each other and a folder of one program.
file(REMOVE_RECURSE "${tree}")
tree_file(core/CMakeLists.txt "# the core\nkt_library(core PURE\n  SOURCES grid.cpp keys.cpp)")
tree_file(core/grid.cpp "#include \"core/grid.h\"\n#include <string>")
tree_file(core/grid.h "#include <vector>")
tree_file(core/keys.cpp "#include \"core/grid.h\"")
tree_file(platform/CMakeLists.txt
  "kt_library(platform SYSTEM\n  CURSES terminal.cpp\n  INTERNAL terminal.h\n  SOURCES terminal.cpp disk.cpp\n  DEPENDS core)")
tree_file(platform/terminal.cpp "#include \"platform/terminal.h\"\n#include <curses.h>\n#include <termios.h>")
tree_file(platform/terminal.h "#include \"core/grid.h\"")
tree_file(platform/disk.cpp "#include <sys/stat.h>\n#include <unistd.h>\n#include <fstream>")
tree_file(platform/disk.h "#include \"core/grid.h\"")
tree_file(records/CMakeLists.txt "kt_library(records\n  SOURCES files.cpp\n  DEPENDS platform)")
tree_file(records/files.cpp "#include \"records/files.h\"\n#include \"core/grid.h\"\n#include <fstream>")
tree_file(records/files.h "#include \"platform/disk.h\"")
tree_file(alpha/CMakeLists.txt "kt_library(alpha_lib\n  SOURCES screen.cpp\n  DEPENDS records)\nkt_executable(alpha main.cpp alpha_lib)")
tree_file(alpha/screen.cpp "#include \"records/files.h\"")
tree_file(alpha/main.cpp "#include \"alpha/screen.h\"")
tree_file(alpha/screen.h "")
tree_file(beta/CMakeLists.txt "kt_library(beta_lib\n  SOURCES screen.cpp\n  DEPENDS core)\nkt_executable(beta main.cpp beta_lib)")
tree_file(beta/screen.cpp "#include \"core/grid.h\"")
tree_file(beta/main.cpp "")
tree_file(tools/CMakeLists.txt "kt_executable(setup setup.cpp records)")
tree_file(tools/setup.cpp "#include \"records/files.h\"")
tree_file(tests/core/grid_test.cpp "#include \"platform/terminal.h\"\n#include <unistd.h>\n// #include <curses.h>")
run_rules(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a clean tree was refused:\n${text}")
endif()

# One breach of each kind.
tree_file(core/grid.h "#include \"platform/disk.h\"")
tree_file(core/keys.cpp "#include <iostream>\n  #  include   <termios.h>")
tree_file(core/number.cpp "#include \"core/grid.h\"")
tree_file(records/files.cpp "#include <unistd.h>\n#include \"records/files.h\"")
tree_file(records/files.h "#include \"platform/terminal.h\"")
tree_file(platform/disk.cpp "#include <ncursesw/curses.h>")
tree_file(alpha/screen.cpp "#include \"beta/screen.h\"\n#include \"alpha/screen.cpp\"")
tree_file(beta/screen.cpp "#include <signal.h>\n#include <sys/types.h>\n#include <fcntl.h>")
tree_file(tools/setup.cpp "#include \"alpha/screen.h\"")
tree_file(tests/e2e/tools/keyecho.cpp "#include <curses.h>")
tree_file(gamma/CMakeLists.txt "kt_library(gamma_one\n  SOURCES a.cpp)\nkt_library(gamma_two\n  SOURCES b.cpp\n  DEPENDS nowhere)")
tree_file(gamma/a.cpp "")
tree_file(gamma/b.cpp "")
run_rules(result text)
if(result EQUAL 0)
  message(FATAL_ERROR "a tree with breaches passed")
endif()
set(wanted
    "core/grid.h: includes \"platform/disk.h\": core/ does not depend on platform/"
    "core/keys.cpp: includes <iostream>: a pure library does no stream I/O"
    "core/keys.cpp: includes <termios.h>: the machine's own headers only in the platform"
    "core/number.cpp: not built: every source of a folder is in its library or a program"
    "records/files.cpp: includes <unistd.h>: the machine's own headers only in the platform"
    "records/files.h: includes \"platform/terminal.h\": platform/terminal.h is internal to platform/"
    "platform/disk.cpp: includes <ncursesw/curses.h>: curses only in the terminal files of the platform"
    "alpha/screen.cpp: includes \"beta/screen.h\": alpha/ does not depend on beta/"
    "alpha/screen.cpp: includes \"alpha/screen.cpp\": a source file is built, never included"
    "beta/screen.cpp: includes <signal.h>: the machine's own headers only in the platform"
    "beta/screen.cpp: includes <sys/types.h>: the machine's own headers only in the platform"
    "beta/screen.cpp: includes <fcntl.h>: the machine's own headers only in the platform"
    "tools/setup.cpp: includes \"alpha/screen.h\": tools/ does not depend on alpha/"
    "tests/e2e/tools/keyecho.cpp: includes <curses.h>: curses only in the terminal files of the platform"
    "gamma: declares 2 libraries: a folder holds one library"
    "gamma/b.cpp: not built: every source of a folder is in its library or a program")
foreach(want ${wanted})
  string(FIND "${text}" "${want}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "not reported: ${want}\n${text}")
  endif()
endforeach()
list(LENGTH wanted count)
if(NOT text MATCHES "${count} breach\\(es\\) of the layers")
  message(SEND_ERROR "not ${count} breaches reported:\n${text}")
endif()
file(REMOVE_RECURSE "${tree}")
