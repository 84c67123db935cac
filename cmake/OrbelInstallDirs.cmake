# Where `cmake --install` and the package put Orbel (GNU folders under the prefix). The program, its login
# helper and the private libraries find each other by these folders' places relative to each other, so the
# same files work under any prefix.
include(GNUInstallDirs)

# The floors and the web-engine plugin: libraries nothing else links, in a folder of their own.
set(ORBEL_INSTALL_PRIVATE_LIBDIR "${CMAKE_INSTALL_LIBDIR}/orbel")
# From the program's folder to the private libraries ("../lib/orbel").
file(RELATIVE_PATH ORBEL_PRIVATE_LIBDIR_FROM_BINDIR
    "/${CMAKE_INSTALL_BINDIR}" "/${ORBEL_INSTALL_PRIVATE_LIBDIR}")
