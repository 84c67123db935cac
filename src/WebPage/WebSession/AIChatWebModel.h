#pragma once

#include "Core/Chat/WebSession/WebSessionProtocol.h"
#include "WebPage/EnginePage.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class AIOpenAiConfig;
class SerialQueue;
class QWidget;

// The web-session chat route: the outside chat service's own page in a web view the program owns, with
// the configured page scripts, turned into observable state (load state, availability, models, the
// latest answer; see WebSessionProtocol). Only https pages (and about:blank) load, in a profile of their
// own; messages count only from the main frame while the page shows the chat address's origin. The
// scripts are read on `queue` ("AppContext.queue"), then the page is made and the chat page loaded.
// Main thread.
class AIChatWebModel : public QObject
{
    Q_OBJECT
public:
    enum class LoadState { none, loading, error, success };
    Q_ENUM(LoadState)

    static constexpr int loadTimeoutMs = 60000;
    static constexpr int settleMs = 500;
    static inline const QString toNativeFuncName = QStringLiteral("toNative");

    AIChatWebModel(AIOpenAiConfig &config, SerialQueue &queue, QObject *parent = nullptr);
    ~AIChatWebModel() override;

    // The widget that shows the page (the model's; 400 × 800 until a view lays it out).
    QWidget *web() const;
    LoadState loadState() const { return m_loadState; }
    QString loadError() const { return m_loadError; }
    std::optional<double> estimatedProgress() const { return m_estimatedProgress; }
    WebSessionProtocol &protocol() { return m_protocol; }
    // The address loadChatPage() goes to: the stored one when it is allowed, else the built-in one.
    QUrl chatUrl() const;
    bool isLoading() const { return m_loading; }

    // Loads the chat page unless a load runs (or the page is not made yet).
    void loadChatPage();
    // Asks the page for its models ("getModels()"); an exception in the page is ignored.
    void chatGetModels();

Q_SIGNALS:
    void loadStateChanged(AIChatWebModel::LoadState state);
    void estimatedProgressChanged();

private:
    void setUp(const QStringList &scripts);
    void onLoad(EnginePageHandlers::Load load, const QString &error);
    void onMessage(const QJsonValue &body);
    bool allows(const QUrl &url) const;
    void setLoadState(LoadState state);
    void settleLater();

    AIOpenAiConfig &m_config;
    WebSessionProtocol m_protocol;
    QPointer<QWidget> m_web;
    std::unique_ptr<EnginePage> m_page;
    QUrl m_chatOrigin;
    LoadState m_loadState = LoadState::none;
    QString m_loadError;
    std::optional<double> m_estimatedProgress;
    bool m_loading = false;
    QTimer m_loadTimeout;
};
