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

# A tree that keeps every rule, with the includes each layer may use.
file(REMOVE_RECURSE "${tree}")
tree_file(console/terminal.cpp "#include \"console/terminal.h\"\n#include <curses.h>\n#include <termios.h>")
tree_file(console/program.cpp "#include \"console/dump.h\"\n#include <fstream>")
tree_file(console/console.h "#include \"console/files.h\"\n#include \"console/printer.h\"")
tree_file(main/main.cpp "#include \"console/program.h\"\n#include \"suite/suite.h\"")
tree_file(existing/existing.cpp "#include \"paylog/loan_files.h\"")
tree_file(tests/console/screen_test.cpp "#include <fstream>\n// #include <curses.h>")
run_rules(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a clean tree was refused:\n${text}")
endif()

# One breach of each kind.
tree_file(console/picture.cpp "#include \"console/picture.h\"\n#include <iostream>")
tree_file(console/screen.h "  #  include   <termios.h>")
tree_file(console/datafile.cpp "#include \"console/terminal.h\"")
tree_file(console/number_text.cpp "#include \"console/files.cpp\"")
tree_file(console/cents.h "#include \"main/amort_compute.h\"")
tree_file(console/files.cpp "#include <ncursesw/curses.h>")
tree_file(suite/menu_picture.cpp "#include \"console/terminal.h\"")
tree_file(existing/main.cpp "#include <termios.h>")
tree_file(main/menu.cpp "#include \"paylog/kt777o.h\"")
tree_file(paylog/kt777o.h "#include \"main/ktmain.h\"")
tree_file(tests/e2e/tools/keyecho.cpp "#include <curses.h>")
run_rules(result text)
if(result EQUAL 0)
  message(FATAL_ERROR "a tree with breaches passed")
endif()
foreach(want
    "console/picture.cpp: includes <iostream>: the console core does no terminal or stream I/O"
    "console/screen.h: includes <termios.h>: the console core does no terminal or stream I/O"
    "console/datafile.cpp: includes \"console/terminal.h\": the console core reaches no platform code"
    "console/number_text.cpp: includes \"console/files.cpp\": the console core reaches no platform code"
    "console/cents.h: includes \"main/amort_compute.h\": the console includes nothing above it"
    "console/files.cpp: includes <ncursesw/curses.h>: only console/terminal.cpp uses curses"
    "suite/menu_picture.cpp: includes \"console/terminal.h\": programs reach the terminal through the console only"
    "existing/main.cpp: includes <termios.h>: programs reach the terminal through the console only"
    "main/menu.cpp: includes \"paylog/kt777o.h\": main/ and paylog/ never include each other"
    "paylog/kt777o.h: includes \"main/ktmain.h\": main/ and paylog/ never include each other"
    "tests/e2e/tools/keyecho.cpp: includes <curses.h>: only console/terminal.cpp uses curses")
  string(FIND "${text}" "${want}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "not reported: ${want}")
  endif()
endforeach()
if(NOT text MATCHES "11 include\\(s\\) break the layers")
  message(SEND_ERROR "not 11 breaches reported:\n${text}")
endif()
file(REMOVE_RECURSE "${tree}")
