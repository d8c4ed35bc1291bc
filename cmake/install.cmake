# The installed suite. The three screen programs live in a directory of the suite's own
# (lib/kantrello), where they find each other beside themselves; bin/ has links to the ones a
# user starts: ktmain, and existing under the name kt-existing, which says whose it is. kt777o
# is started by ktmain alone. The companions have names of their own and go to bin/.
include(GNUInstallDirs)
set(KT_PROGRAM_DIR "lib/kantrello")

install(TARGETS ktmain kt777o existing RUNTIME DESTINATION ${KT_PROGRAM_DIR})
install(TARGETS ktsetup ktexport ktprint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The links are made in the build tree and installed as links (relative, so a package or a
# DESTDIR moves them along).
set(links_dir "${CMAKE_BINARY_DIR}/install-links")
file(MAKE_DIRECTORY "${links_dir}")
foreach(pair "ktmain:ktmain" "kt-existing:existing")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 link)
  list(GET pair 1 program)
  file(CREATE_LINK "../${KT_PROGRAM_DIR}/${program}" "${links_dir}/${link}" SYMBOLIC)
  install(FILES "${links_dir}/${link}" DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The pages under the names a user types; existing's under its link's name.
foreach(program ktmain kt777o ktsetup ktexport ktprint)
  install(FILES man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES man/existing.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME kt-existing.1)
install(FILES completion/ktexport completion/ktprint
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kantrello)

# `cmake --build build --target uninstall` removes what the last install put down.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the installed suite")
