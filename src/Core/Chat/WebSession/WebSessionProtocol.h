#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The web-session route's side of what the outside chat page reports on "toNative": bodies
// {"title", "content"} (content: a JSON document in a text) turned into the route's state: whether the
// page's chat is usable, which models it offers, and the latest answer message (published 0.1 s after it
// came). Contents are parsed, never run; bodies hold the user's conversation and are logged at debug
// level only. Main thread.
class WebSessionProtocol : public QObject
{
    Q_OBJECT
public:
    enum class WebAPIAvailable { available, initing, unavailable };
    Q_ENUM(WebAPIAvailable)

    struct GPTModel
    {
        QString slug;
        QString title;
        bool operator==(const GPTModel &) const = default;
    };

    struct WebMessage
    {
        enum class Status { send, receive, end, error };
        QString originId;
        std::optional<QString> conversationId;
        std::optional<QString> messageId;
        QString text;
        Status status = Status::receive;

        // From an answer message ("chat-answering", "chat-answer-end", "chat-answer-error"); none, with
        // `error` set, when the body has no text "content".
        static std::optional<WebMessage> fromBody(const QJsonObject &body, QString *error);
    };

    struct Hooks
    {
        std::function<void()> getModels; // asks the page for its models
        std::function<void()> reload;    // loads the chat page again, unless a load runs
    };

    static constexpr int publishDelayMs = 100;
    static constexpr int errorCode = -200;

    explicit WebSessionProtocol(Hooks hooks, QObject *parent = nullptr);

    // One body posted on "toNative".
    void handle(const QJsonValue &body);

    WebAPIAvailable availableStatus() const { return m_available; }
    QList<GPTModel> gptModels() const { return m_models; }
    std::optional<WebMessage> webMessage() const { return m_webMessage; }

Q_SIGNALS:
    void availableStatusChanged(WebSessionProtocol::WebAPIAvailable status);
    void gptModelsChanged();
    void webMessageChanged();

private:
    void setAvailable(WebAPIAvailable status);
    void handleAnswer(const QJsonObject &body);
    void reportError(const QString &domain);

    Hooks m_hooks;
    WebAPIAvailable m_available = WebAPIAvailable::initing;
    QList<GPTModel> m_models;
    std::optional<WebMessage> m_webMessage;
};
