/*
 * Turns messages posted by the chat page into availability, a model list and the latest answer.
 * handle() picks a branch by the message's title; the three answer titles go on to handleAnswer(),
 * which builds a WebMessage and publishes it after a delay. Availability and models signal only
 * when they really change, while each published answer signals. A title that matches no branch is
 * ignored, and a body without a text title is logged and reported to analytics.
 */
#include "Core/Chat/WebSession/WebSessionProtocol.h"

#include "Core/Chat/ChatLog.h"
#include "Foundation/Log/GAEvent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUuid>

namespace {

const QString chatState = QStringLiteral("chat-state");
const QString chatSignout = QStringLiteral("chat-signout");
const QString chatGetModels = QStringLiteral("chat-get-models");
const QString chatError = QStringLiteral("chat-error");
const QString chatAnswering = QStringLiteral("chat-answering");
const QString chatAnswerEnd = QStringLiteral("chat-answer-end");
const QString chatAnswerError = QStringLiteral("chat-answer-error");
const QString abortedText = QStringLiteral("AbortError: Fetch is aborted");

// A JSON document held in a text; anything else reads as an empty document.
QJsonObject documentIn(const QJsonValue &text)
{
    // Text that is not JSON, or whose top level is not an object, gives an empty object, so
    // callers see missing fields instead of a failure.
    return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

// A value's text form; empty when absent.
QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Seventeen significant digits are enough to tell any two doubles apart: 42 gives "42",
        // while 0.1 gives "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

std::optional<QString> optionalText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

// Looks for the most specific wording first. "message" is itself JSON held in a text, so it is
// parsed a second time; its "detail" may be an object with a "message" or a plain text. Failing
// both, the content's own "text" is used, and "..." when that is missing too, so a reader still
// has something to show.
QString errorText(const QJsonObject &content)
{
    const QJsonObject inner = documentIn(content.value(QLatin1String("message")));
    const QJsonValue detail = inner.value(QLatin1String("detail"));
    if (detail.toObject().value(QLatin1String("message")).isString())
        return detail.toObject().value(QLatin1String("message")).toString();
    if (detail.isString())
        return detail.toString();
    if (content.value(QLatin1String("text")).isString())
        return content.value(QLatin1String("text")).toString();
    return QStringLiteral("...");
}

} // namespace

std::optional<WebSessionProtocol::WebMessage>
WebSessionProtocol::WebMessage::fromBody(const QJsonObject &body, QString *error)
{
    const QString title = body.value(QLatin1String("title")).toString();
    const QJsonValue contentText = body.value(QLatin1String("content"));
    // Only a missing or non-text content fails here. A text that is not valid JSON still gives a
    // message, with empty or absent fields.
    if (!contentText.isString()) {
        qCDebug(lcChat) << "web session answer without content:" << body;
        *error = QStringLiteral("初始化失败未找到对应的 content");
        return std::nullopt;
    }
    const QJsonObject content = documentIn(contentText);
    WebMessage message;
    if (title == chatAnswerError) {
        // Error messages hold their ids one level deeper, under "data", than the other two kinds
        // do.
        const QJsonObject data = content.value(QLatin1String("data")).toObject();
        message.originId = textOf(data.value(QLatin1String("originId")));
        message.conversationId = optionalText(data.value(QLatin1String("conversation_id")));
        // No message id is read from an error, so it gets a fresh one: an upper-case UUID without
        // braces.
        message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        message.text = errorText(content);
        message.status = Status::error;
        return message;
    }
    message.originId = textOf(content.value(QLatin1String("originId")));
    message.conversationId = optionalText(content.value(QLatin1String("conversation_id")));
    message.messageId = optionalText(content.value(QLatin1String("message_id")));
    if (title == chatAnswering) {
        message.text = textOf(content.value(QLatin1String("text")));
        message.status = Status::receive;
    } else {
        // The closing message takes over no text; `text` stays empty and the status alone tells
        // that the answer is complete.
        message.status = Status::end;
    }
    return message;
}

WebSessionProtocol::WebSessionProtocol(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{}

void WebSessionProtocol::handle(const QJsonValue &value)
{
    const QJsonObject body = value.toObject();
    if (!value.isObject() || !body.value(QLatin1String("title")).isString())
        return reportError(QStringLiteral("初始化失败"));
    qCDebug(lcChat) << "web session message:" << body;
    const QString title = body.value(QLatin1String("title")).toString();
    const QJsonValue content = body.value(QLatin1String("content"));

    if (title == chatState) {
        if (!content.isString())
            return;
        const QJsonObject state = documentIn(content);
        // Both flags must be true; a missing one counts as false.
        const bool usable = state.value(QLatin1String("isChatUseable")).toBool(false) &&
                            state.value(QLatin1String("isChatPath")).toBool(false);
        setAvailable(usable ? WebAPIAvailable::available : WebAPIAvailable::unavailable);
        // The models are asked for after every readable state message, also when the chat is
        // unavailable. The new status has been set and signalled by then.
        if (m_hooks.getModels)
            m_hooks.getModels();
    } else if (title == chatSignout) {
        setAvailable(WebAPIAvailable::unavailable);
    } else if (title == chatGetModels) {
        if (!content.isString())
            return;
        const QJsonValue list = documentIn(content).value(QLatin1String("models"));
        QList<GPTModel> models;
        bool valid = list.isArray();
        // The list is taken whole or not at all: one entry without a text slug or title stops the
        // loop, and the models known so far stay. An empty array is valid and clears them.
        for (const QJsonValue &item : list.toArray()) {
            const QJsonValue slug = item.toObject().value(QLatin1String("slug"));
            const QJsonValue modelTitle = item.toObject().value(QLatin1String("title"));
            if (!slug.isString() || !modelTitle.isString()) {
                valid = false;
                break;
            }
            models.append({slug.toString(), modelTitle.toString()});
        }
        if (!valid) {
            qCWarning(lcChat) << "web session models cannot be read: each needs a text slug and title";
            return;
        }
        // The comparison covers order too, so the same models in another sequence count as a
        // change.
        if (models != m_models) {
            m_models = models;
            Q_EMIT gptModelsChanged();
        }
    } else if (title == chatError) {
        // The page's code may arrive bare or still in its JSON quotes, so both spellings are
        // listed.
        static const QStringList signs{QStringLiteral("CLOUDFLARE"), QStringLiteral("UNAUTHORIZED"),
                                       QStringLiteral("\"CLOUDFLARE\""), QStringLiteral("\"UNAUTHORIZED\"")};
        // Only a change from available is made here; while the state is still initing, these
        // errors leave it alone.
        if (content.isString() && signs.contains(content.toString()) &&
            m_available == WebAPIAvailable::available)
            setAvailable(WebAPIAvailable::unavailable);
    } else if (title == chatAnswering || title == chatAnswerEnd || title == chatAnswerError) {
        handleAnswer(body);
    }
}

void WebSessionProtocol::handleAnswer(const QJsonObject &body)
{
    QString error;
    const std::optional<WebMessage> message = WebMessage::fromBody(body, &error);
    if (!message)
        return reportError(error);
    // An aborted fetch is dropped before the reload and the publishing, so it changes nothing.
    if (message->text == abortedText)
        return;
    if (message->status == WebMessage::Status::error && m_hooks.reload)
        m_hooks.reload();
    // The message is copied into the timer's function because the local one is gone when it runs.
    // `this` as context cancels the call if the object is destroyed first. Each message has its
    // own timer, so a later one does not replace one still waiting, and webMessage() keeps the
    // older answer until then.
    QTimer::singleShot(publishDelayMs, this, [this, published = *message] {
        m_webMessage = published;
        Q_EMIT webMessageChanged();
    });
}

void WebSessionProtocol::setAvailable(WebAPIAvailable status)
{
    if (m_available == status)
        return;
    // The new value is stored before the signal, so a slot that calls availableStatus() sees it.
    m_available = status;
    Q_EMIT availableStatusChanged(status);
}

void WebSessionProtocol::reportError(const QString &domain)
{
    // The code is appended in brackets, as in "初始化失败 (-200)". The refused body is left out of both
    // the warning and the analytics event.
    const QString description = QStringLiteral("%1 (%2)").arg(domain).arg(errorCode);
    qCWarning(lcChat).noquote() << "web session message refused:" << description;
    Analytics::log(GAEvent::Network_webApi_error, QVariantMap{{QStringLiteral("error"), description}});
}
