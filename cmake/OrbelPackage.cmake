# The Debian package (`cpack -G DEB` in the build folder; scripts/package): everything `cmake --install`
# puts under /usr, with the dependencies dpkg-shlibdeps reads off the program, the floors and the plugin
# (the floors, found through their RPATH in the package itself, add none).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Kestrune)
set(CPACK_PACKAGE_CONTACT "Orbel <support@orbel.ai>") # the About page's contact address
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop AI assistant")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Chat with large language models from a main window, a side bar at the screen edge, a quick-ask panel "
    "on a global hot key and a toolbar over text selected in other programs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orbel.ai")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linked library names them: the web engine's page process, the store's SQLite
# driver and the SVG image and icon plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, libqt6sql6-sqlite, libqt6svg6")
# Layout analysis for the selection toolbar, loaded when first used (without it the toolbar copies less),
# and xdg-open, through which links and the browser sign-in open in the default browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libtesseract5, xdg-utils")
include(CPack)
