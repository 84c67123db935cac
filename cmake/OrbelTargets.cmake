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

# Adds every .cpp and .h of the calling folder, and of the sub-folders named after TARGET, to TARGET:
# orbel_add_folder_sources(orbel_core Engine Entities).
function(orbel_add_folder_sources target)
    set(_patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(_sub IN LISTS ARGN)
        list(APPEND _patterns "${CMAKE_CURRENT_SOURCE_DIR}/${_sub}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${_sub}/*.h")
    endforeach()
    file(GLOB _sources CONFIGURE_DEPENDS ${_patterns})
    target_sources(${target} PRIVATE ${_sources})
endfunction()

set(ORBEL_PCH_HEADERS
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue>
    <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QVariant> <memory> <functional>)
