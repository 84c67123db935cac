# What `cmake --install` puts under the prefix: the program and its login helper, the floors and the
# web-engine plugin in the private library folder, the desktop entry, the icons and the AppStream file.
# The program carries the chat page, the images and the translations in its resources; it reads nothing of
# the source or build folder once installed.

set_target_properties(Orbel KestruneMacOSHelper PROPERTIES INSTALL_RPATH "$ORIGIN/${ORBEL_PRIVATE_LIBDIR_FROM_BINDIR}")
# The helper stays beside the program: the open-at-login switch names it there, and it starts the program
# found beside itself.
install(TARGETS Orbel KestruneMacOSHelper RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS orbel_webengine LIBRARY DESTINATION "${ORBEL_INSTALL_PRIVATE_LIBDIR}")

set(_linux "${PROJECT_SOURCE_DIR}/resources/linux")
foreach(_size IN ITEMS 48 128 256)
    install(FILES "${_linux}/icons/orbel-${_size}.png" RENAME orbel.png
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps")
endforeach()
install(FILES "${_linux}/icons/orbel.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# Its component ID is a reverse domain name, as software centres want it, and names the installed file; it
# names the desktop entry it belongs to as its launchable.
install(FILES "${_linux}/orbel.metainfo.xml" RENAME com.kestrune.orbel.metainfo.xml
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The desktop entry names the installed program by its full path, known only when installing (the package
# installs under its own prefix, not the one the build was configured with).
install(CODE "
    set(ORBEL_DESKTOP_TEMPLATE \"${_linux}/orbel.desktop.in\")
    set(ORBEL_DESKTOP_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Orbel\")
    set(ORBEL_DESKTOP_OUTPUT \"${CMAKE_BINARY_DIR}/linux/install/orbel.desktop\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/OrbelDesktopEntry.cmake\")
")
install(FILES "${CMAKE_BINARY_DIR}/linux/install/orbel.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
