/*
 * Keeps the chat address and its scripts in step with the app configuration. setData() compares
 * update stamps, stores the address and starts one download per accepted script; each result
 * passes through m_queue to store(), which writes the file, enters it in the stored table and
 * refreshes the cache. parameters() serves the cache, or reads the files through that table.
 * m_cacheMutex guards m_cache, which both store() and parameters() write. The table is rewritten
 * only in store(), so the queue's serial order keeps one download from overwriting another's
 * entry.
 */
#include "Core/Chat/WebSession/AIOpenAiConfig.h"

#include "Core/Chat/ChatLog.h"
#include "Foundation/SerialQueue.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Service/ServiceAddress.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

AIOpenAiConfig::Options AIOpenAiConfig::defaultOptions(const SettingsStore &settings)
{
    Options options;
    options.folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/Kestrune/OpenAiConfig");
    // Names are kept trimmed and in lower case: "A.example, b.example" gives "a.example" and
    // "b.example".
    for (const QString &host :
         settings.value(scriptHostsKey).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        options.scriptHosts.append(host.trimmed().toLower());
    // The service's own host is used only when the setting names none.
    if (options.scriptHosts.isEmpty())
        options.scriptHosts.append(AINetwork::baseURL().host().toLower());
    return options;
}

AIOpenAiConfig::AIOpenAiConfig(SettingsStore &settings, SerialQueue &queue, Options options, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_queue(queue)
    , m_folder(options.folder)
{
    m_rules.policy = std::move(options.policy);
    for (const QString &host : std::as_const(options.scriptHosts))
        m_rules.hosts.append(host.toLower());
    // A bare manager: none of the service's headers, no cookie jar in use, no cache.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

AIOpenAiConfig::~AIOpenAiConfig()
{
    // Stored downloads still waiting on the queue refer to this object.
    m_queue.drain();
}

// The last resort of readScripts(), so a missing or unreadable resource ends the program instead
// of yielding no script.
QString AIOpenAiConfig::defaultScript()
{
    QFile file(QStringLiteral(":/webSession/chatSessionScene.js"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("chatSessionScene nil");
    // Stateless makes a sequence cut off at the end of the data count as an error rather than wait
    // for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        qFatal("chatSessionScene is not UTF-8");
    return text;
}

std::optional<QString> AIOpenAiConfig::chatUrl() const
{
    return m_settings.stringValue(chatUrlKey);
}

QString AIOpenAiConfig::builtInChatUrl() const
{
    return m_settings.stringValue(builtInChatUrlKey).value_or(defaultChatUrl);
}

QMap<QString, QString> AIOpenAiConfig::storedTable() const
{
    const QVariant stored = m_settings.value(urlsKey);
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    QMap<QString, QString> table;
    const QVariantMap map = stored.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return {}; // not a text-to-text table: as if none were stored
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

void AIOpenAiConfig::setData(const AINetwork::AppConfig::ResultModel::Openai &openai)
{
    const qint64 stored = m_settings.value(updateTimeKey).toLongLong();
    // A missing stamp reads as 0, and the built-in one then takes its place. Only equality counts:
    // with 5 stored, an incoming 5 stops here, while 4 or 6 goes on.
    if ((stored != 0 && stored == openai.updateTime) ||
        (stored == 0 && openai.updateTime == builtInUpdateTime))
        return;
    // Stored before any download: a failed one waits for the next stamp.
    m_settings.setValue(chatUrlKey, openai.chatUrl);
    m_settings.setValue(updateTimeKey, openai.updateTime);
    // Taken before the downloads start, so each store() of this round can still see which file a
    // name had before.
    const QMap<QString, QString> previous = storedTable();
    m_folder.ensure();
    for (auto it = openai.parameters.cbegin(); it != openai.parameters.cend(); ++it) {
        const QString name = it.key();
        // The name becomes a file name in the folder, so it is checked before anything is
        // requested. A refused entry is skipped and the others go on.
        if (!ScriptFolder::isSafeName(name)) {
            qCWarning(lcChat) << "openai setData: refused a script name that is not a plain file name";
            continue;
        }
        const QUrl url(it.value(), QUrl::StrictMode);
        if (!url.isValid() || !m_rules.policy.allows(url))
            continue;
        if (!m_rules.allows(url)) {
            qCWarning(lcChat) << "openai setData: refused a script from a host not allowed:" << url.host();
            continue;
        }
        ScriptDownload::start(
            m_network, url, m_rules, [this, name, previous](const ScriptDownload::Result &result) {
                m_queue.post([this, name, previous, result] { store(name, previous, result); });
            });
    }
}

void AIOpenAiConfig::store(const QString &name, const QMap<QString, QString> &previous,
                           const ScriptDownload::Result &result)
{
    const auto report = [this, name](bool stored) {
        // store() runs on the queue, so the signal is sent through this object's event loop and
        // reaches listeners from its thread.
        QMetaObject::invokeMethod(
            this, [this, name, stored] { Q_EMIT downloadFinished(name, stored); }, Qt::QueuedConnection);
    };
    if (!result.error.isEmpty()) {
        qCWarning(lcChat).noquote() << "openai setData " + result.error;
        return report(false);
    }
    m_folder.ensure();
    // The previous file of this name goes first, when the stored entry is a name we would use at all.
    const QString old = previous.value(name);
    // store() enters a name as its own file name, so `old` usually equals `name` and is left for
    // write() to replace. Only an entry with a different value has a file to remove here.
    if (!old.isEmpty() && old != name && ScriptFolder::isSafeName(old))
        m_folder.remove(old);
    QString error;
    if (!m_folder.write(name, result.body, &error)) {
        qCWarning(lcChat).noquote() << "AIOpenAiConfig dow url " + error;
        return report(false);
    }
    QVariantMap table;
    // Read afresh instead of using `previous`: if "a.js" was stored earlier in this round, "b.js"
    // must find it here or its entry would be lost.
    const QMap<QString, QString> current = storedTable();
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        table.insert(it.key(), it.value());
    table.insert(name, name);
    m_settings.setValue(urlsKey, table);
    // The files are read before the lock is taken, so callers of parameters() wait only for the
    // assignment.
    const QStringList scripts = readScripts();
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cache = scripts;
    }
    report(true);
}

QStringList AIOpenAiConfig::parameters()
{
    QMutexLocker lock(&m_cacheMutex);
    // readScripts() returns at least one script, so an empty cache means that nothing has been
    // read yet. The lock is held while reading, so two callers do not both read the files.
    if (m_cache.isEmpty())
        m_cache = readScripts();
    return m_cache;
}

QStringList AIOpenAiConfig::readScripts()
{
    QStringList scripts;
    const QMap<QString, QString> table = storedTable();
    if (!table.isEmpty())
        m_folder.ensure();
    // The map is sorted by key, so "a.js" comes before "b.js" whichever download ended first. A
    // file that cannot be read is logged and left out.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QString error;
        const std::optional<QString> text = m_folder.read(it.value(), &error);
        if (text)
            scripts.append(*text);
        else
            qCWarning(lcChat).noquote() << "_parameters= " + error;
    }
    // The bundled script steps in only when no stored one could be read; a single readable file is
    // enough to leave it out.
    if (scripts.isEmpty())
        scripts.append(defaultScript());
    return scripts;
}
