# A Debian package of the installed suite: `cpack -G DEB` in the build tree.
set(CPACK_PACKAGE_NAME "kantrello")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kantrello")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Text-mode loan suite: mortgage figures, amortization schedules, a payment log")
set(CPACK_PACKAGE_CONTACT "Kantrello loan suite maintainers <loansuite@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The screen programs ktmain, kt777o and kt-existing (the set-up of a loan under way), with\n ktsetup, ktexport and ktprint, their manual pages and bash completion.")
include(CPack)
