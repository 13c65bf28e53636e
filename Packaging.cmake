# The Debian package: `cpack` in a build folder (scripts/package.sh does the whole of it) writes
# selvora_<version>_<arch>.deb. Its dependencies are the shared libraries the program links, as dpkg-shlibdeps
# finds them, and what it starts or draws with at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME selvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Selvora maintainers")
# GPL-3.0-or-later. A Debian control file has no field for the licence: the package states it in
# /usr/share/doc/selvora/copyright, installed from data/copyright.
set(CPACK_PACKAGE_CONTACT "Selvora maintainers <maintainers@selvora.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "big-type file selector driven by a remote control")
# Lines of at most 72 characters, as Debian's tools want the long description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Selvora lists one folder in very large type for a person who sits across"
    "the room from a TV or monitor and drives the computer with a remote"
    "control or a keyboard, to watch videos, look at pictures or play music."
    "The chosen file opens in the application the desktop associates with it."
    "Ten folders are kept as slots; the digit keys switch between them and"
    "the media keys step through them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files go to their applications through xdg-open; the list and the dialogs are drawn in these two fonts.
# Qt's Wayland platform is a plugin no library links: without it a Wayland session whose X server is gone
# would leave Selvora nowhere to run.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-ipafont-gothic, fonts-dejavu-core, qt6-wayland")
# The TV session runs Selvora on sway through XWayland and reads the output's size with jq; the program on a
# desktop needs none of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sway, xwayland, jq")
# speak=on says the selection through the desktop's speech service; without it the program is silent.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
