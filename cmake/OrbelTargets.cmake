# Shared compile settings and helpers for Orbel's targets.

add_library(orbel_settings INTERFACE)
target_compile_options(orbel_settings INTERFACE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
target_compile_definitions(orbel_settings INTERFACE
    QT_MESSAGELOGCONTEXT            # file, function and line reach the log in release builds too
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_KEYWORDS                  # Q_SIGNALS, Q_SLOTS, Q_EMIT: one spelling everywhere
    QT_NO_URL_CAST_FROM_STRING)
if(ORBEL_SANITIZE)
    target_compile_options(orbel_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(orbel_settings INTERFACE -fsanitize=address,undefined)
endif()

set(ORBEL_PCH_HEADERS
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue>
    <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QVariant> <memory> <functional>)

# orbel_include_root(<target> <folder>): the include root of <target> holds src/<folder> alone (as a link in
# the build tree), so code that links <target> includes "<folder>/..." and nothing of a floor it does not
# link: a wrong include fails to compile.
function(orbel_include_root target folder)
    set(_root "${CMAKE_BINARY_DIR}/include/${target}")
    set(_link "${_root}/${folder}")
    get_filename_component(_parent "${_link}" DIRECTORY)
    file(MAKE_DIRECTORY "${_parent}")
    if(NOT IS_SYMLINK "${_link}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${_link}" SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC "${_root}")
endfunction()

# orbel_add_floor(<target> <folder> [LINKS <targets...>]): one shared library of every .cpp and .h under
# src/<folder>, linking only the floors named (and what they link). Shared, so the many test programs
# link the floors instead of carrying a copy of each (with static floors the build tree took 14 GB).
function(orbel_add_floor target folder)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    add_library(${target} SHARED)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${folder}/*.h")
    target_sources(${target} PRIVATE ${_sources})
    orbel_include_root(${target} ${folder})
    target_link_libraries(${target} PUBLIC orbel_settings ${ARG_LINKS})
    # Every symbol a floor uses must come from itself or what it links: a call up a floor fails to link.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
    if(ORBEL_PCH)
        target_precompile_headers(${target} PRIVATE ${ORBEL_PCH_HEADERS})
    endif()
    # Installed with the program in its private folder, where the floors find each other.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION "${ORBEL_INSTALL_PRIVATE_LIBDIR}")
endfunction()

