#pragma once

#include "Core/Chat/WebSession/ScriptDownload.h"
#include "Core/Chat/WebSession/ScriptFolder.h"
#include "Core/Chat/WebSession/WebSessionAddressPolicy.h"
#include "Service/AppConfig.h"

#include <QMap>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>

#include <optional>

class SerialQueue;
class SettingsStore;

// The web-session route's configuration: the outside chat page's address and the page scripts, as the
// service's configuration hands them over ("openai"). Keeps the address and the version stamp in the
// standard settings, downloads each listed script (checked, see ScriptDownload) into its folder, remembers
// which stored file belongs to which name, and gives the route the scripts' texts, or the program's own
// default script when none can be read. Downloads finish on `queue` ("AppContext.queue"), where the route
// reads the scripts too.
class AIOpenAiConfig : public QObject
{
    Q_OBJECT
public:
    static inline const QString updateTimeKey = QStringLiteral("AIOpenAiConfig.updateTime");
    static inline const QString chatUrlKey = QStringLiteral("AIOpenAiConfig.chatUrl");
    static inline const QString urlsKey = QStringLiteral("AIOpenAiConfig.urls");
    // Hosts the scripts may come from, comma-separated; none = the service's own host.
    static inline const QString scriptHostsKey = QStringLiteral("WebSessionScriptHosts");
    // The outside chat page loaded while no address is stored (an https address). The outside service is
    // the deployer's choice: the shipped value is a reserved placeholder until this setting names it.
    static inline const QString builtInChatUrlKey = QStringLiteral("WebSessionChatURL");
    static inline const QString defaultChatUrl = QStringLiteral("https://chat.example.com/");
    // The stamp of the configuration in force while nothing is stored (the default script).
    static constexpr qint64 builtInUpdateTime = 1685451601;

    struct Options
    {
        QString folder;
        QStringList scriptHosts;
        WebSessionAddressPolicy policy;
    };
    // The folder "OpenAiConfig" in the program's data directory and the configured script hosts.
    static Options defaultOptions(const SettingsStore &settings);

    AIOpenAiConfig(SettingsStore &settings, SerialQueue &queue, Options options, QObject *parent = nullptr);
    ~AIOpenAiConfig() override;

    // Applies one configuration: a new stamp stores the address and the stamp, then downloads every listed
    // script. Main thread.
    void setData(const AINetwork::AppConfig::ResultModel::Openai &openai);
    // The scripts' texts, never empty. Any thread; reads files the first time.
    QStringList parameters();
    // The stored chat-page address, if any.
    std::optional<QString> chatUrl() const;
    // The built-in chat-page address (a setting).
    QString builtInChatUrl() const;
    const WebSessionAddressPolicy &policy() const { return m_rules.policy; }
    QString folder() const { return m_folder.path(); }

    // The program's own page script (resource "chatSessionScene.js").
    static QString defaultScript();

Q_SIGNALS:
    // One download of `name` is over; `stored` when its script was kept. Main thread.
    void downloadFinished(const QString &name, bool stored);

private:
    QMap<QString, QString> storedTable() const;
    void store(const QString &name, const QMap<QString, QString> &previous,
               const ScriptDownload::Result &result);
    QStringList readScripts();

    SettingsStore &m_settings;
    SerialQueue &m_queue;
    ScriptFolder m_folder;
    ScriptDownload::Rules m_rules;
    QNetworkAccessManager m_network;
    QMutex m_cacheMutex;
    QStringList m_cache;
};
