#pragma once

#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// An app-wide context of its own on fresh settings files, not started. Tests that link orbel_core.
class TemporaryAppContext
{
public:
    // A new context; the settings of the one before are gone.
    AppContext &make()
    {
        reset();
        QFile::remove(m_dir.filePath(QStringLiteral("local.conf")));
        QFile::remove(m_dir.filePath(QStringLiteral("group.conf")));
        m_defaults = std::make_unique<UserDefaultHelper>(m_dir.filePath(QStringLiteral("local.conf")),
                                                         m_dir.filePath(QStringLiteral("group.conf")));
        m_context = std::make_unique<AppContext>(*m_defaults);
        return *m_context;
    }
    void reset()
    {
        m_context.reset();
        m_defaults.reset();
    }

    AppContext &context() { return *m_context; }
    UserDefaultHelper &defaults() { return *m_defaults; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaultHelper> m_defaults;
    std::unique_ptr<AppContext> m_context;
};
