#pragma once

#include "Core/Chat/WebSession/AIOpenAiConfig.h"
#include "Foundation/SerialQueue.h"
#include "Foundation/Settings/SettingsStore.h"

#include <QTemporaryDir>

#include <memory>

// A web-session configuration over settings and a data folder of its own, fetching its scripts from the
// fake service on this machine (plain http allowed there by the options, as no setting may allow it).
struct OpenAiConfigFixture
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SerialQueue> queue;
    std::unique_ptr<AIOpenAiConfig> config;

    // A fresh folder, settings and queue; no configuration yet.
    void reset()
    {
        config.reset();
        dir = std::make_unique<QTemporaryDir>();
        settings = std::make_unique<SettingsStore>(dir->filePath(QStringLiteral("settings.ini")));
        queue = std::make_unique<SerialQueue>(QStringLiteral("AppContext.queue"));
    }

    QString folder() const { return dir->filePath(QStringLiteral("data/OpenAiConfig")); }

    // The configuration over what is stored now.
    void makeConfig()
    {
        config.reset();
        AIOpenAiConfig::Options options;
        options.folder = folder();
        options.scriptHosts = {QStringLiteral("127.0.0.1")};
        // localhost passes the address policy but is not a script host.
        options.policy.plainHttpHosts = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
        config = std::make_unique<AIOpenAiConfig>(*settings, *queue, options);
    }

    // The configuration first, then its queue.
    void clear()
    {
        config.reset();
        queue.reset();
    }
};
