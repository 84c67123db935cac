/*
 * Builds the requests for the user's bots and turns each reply into a record or an error. Stored
 * bots pass through a builder that either yields a request or explains a refusal; the editor's
 * create, the add, the delete and the upload build theirs directly. Local refusals carry code -200
 * and reach the completion before the call returns. Replies to what is sent here go through one
 * handler, which folds transport failures and non-zero service codes into the same error type. The
 * list request is only built, and its caller sends and decodes it.
 */
#include "Core/Bots/BotRequests.h"

#include "Core/Bots/BotsLog.h"
#include "Foundation/Clock.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "Service/BotEndpoints.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Store/Entities/AIDataChatPeople.h"

#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

using namespace AINetwork;

namespace {
// A signed 64-bit decimal: an optional sign and digits only.
std::optional<qint64> decimal(const QString &text)
{
    // The pattern is needed because toLongLong skips leading white space: " 12" would otherwise
    // pass as 12.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Digits alone do not ensure a fit: 9223372036854775808 passes the pattern, overflows 64 bits
    // and gives none.
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

ServiceError refusal(const QString &why)
{
    return ServiceError{why, -200};
}

// Code 0: the record (none when "data" is absent); another code: {msg, code}; a failure: the converted error.
template <class Payload, class Deliver>
void handleReply(const RequestResult<ResultNoDataModal<Payload>> &result, const char *what, Deliver deliver)
{
    // This test comes first because the envelope exists only in a successful result; a reply can
    // still carry a refusal in its code.
    if (!result.ok()) {
        qCDebug(lcBots).noquote() << what << "failed:" << result.error().description;
        deliver(std::nullopt, nsErrorFromRequestError(result.error()));
        return;
    }
    const ResultNoDataModal<Payload> &envelope = result.value();
    if (envelope.code != 0) {
        deliver(std::nullopt, ServiceError{envelope.msg, envelope.code});
        return;
    }
    // Success without "data" delivers neither a record nor an error, so a completion must judge
    // failure by the error, not by a missing record.
    deliver(envelope.data, std::nullopt);
}

void sendRobot(const std::shared_ptr<ServiceRequest> &request, QObject *context,
               BotRequests::RobotCompletion completion)
{
    request->responseDecodable<ResultNoDataModal<SystemRobots::Robot>>(
        context, [completion = std::move(completion)](const auto &result) {
            handleReply(result, "bot request", completion);
        });
}

QJsonObject createBody(const QString &name, qint64 localId, const QString &prompt, const QString &signature,
                       const QString &avatar)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("local_id"), localId},
            {QStringLiteral("prompt"), prompt},
            {QStringLiteral("signature"), signature},
            {QStringLiteral("avatar"), avatar}};
}

struct DeletePayload
{
    // Accepts whatever "data" holds, so the envelope's code alone decides whether a deletion
    // succeeded.
    static std::optional<DeletePayload> fromJson(const QJsonValue &, QString *) { return DeletePayload{}; }
};

struct AvatarPayload
{
    std::optional<QString> avatar;
    static std::optional<AvatarPayload> fromJson(const QJsonValue &value, QString *why)
    {
        // A "data" that is no object turns into an empty one here, and its avatar then reads as
        // absent.
        const QJsonValue address = value.toObject().value(QLatin1String("avatar"));
        // An absent or null address is a valid payload with no address; only a value of another
        // type fails the decoding.
        if (address.isUndefined() || address.isNull())
            return AvatarPayload{};
        if (!address.isString()) {
            if (why)
                *why = QStringLiteral("data: key \"avatar\" is not a text");
            return std::nullopt;
        }
        return AvatarPayload{address.toString()};
    }
};
} // namespace

std::optional<QString> BotRequests::avatarText(const AvatarObj &avatar)
{
    if (avatar.kind() == AvatarObj::Kind::filePath)
        return std::nullopt;
    return avatar.textForm();
}

BotRequests::Built BotRequests::createRobotRequest(const AIDataChatPeople &bot)
{
    // A bot without an avatar is treated as having one with an empty name, so it is not refused as
    // a file still to be uploaded.
    const std::optional<QString> avatar = avatarText(bot.avatar().value_or(AvatarObj::name(QString())));
    if (!avatar)
        return {nullptr, refusal(QStringLiteral("The avatar is not uploaded"))};
    const QJsonObject body =
        createBody(bot.name(), bot.systemRobotNumber(), bot.prompt(), bot.signature(), *avatar);
    return {request(serviceURL(QStringLiteral("v1/bots/create")), QByteArrayLiteral("POST"), body),
            std::nullopt};
}

BotRequests::Built BotRequests::updateRobotRequest(const AIDataChatPeople &bot)
{
    const qint64 localNumber = bot.systemRobotNumber();
    // Zero stands for "no bot id": "42" gives 42, while "abc", an empty text and "-5" all give 0.
    qint64 botNumber = qMax<qint64>(0, decimal(bot.botId()).value_or(0));
    // An unsaved bot's id is not sent even if it has one: with botId "42" and service number 7 the
    // body holds bot_id 0 and local_id 7.
    if (!bot.saved())
        botNumber = 0;
    // Must follow the reset above: an unsaved bot with botId "42" but no service number has
    // nothing left to name it and is refused.
    if (localNumber == 0 && botNumber == 0) {
        const QString why = QStringLiteral("Both localId and botid are nil");
        Analytics::log(GAEvent::DiscoverBots_sync_error, QVariantMap{{QStringLiteral("error"), why}});
        return {nullptr, refusal(why)};
    }
    const std::optional<QString> avatar = avatarText(bot.avatar().value_or(AvatarObj::name(QString())));
    if (!avatar)
        return {nullptr, refusal(QStringLiteral("The avatar is not uploaded"))};
    // Only a stored null falls back to the interface language; otherwise the bot's own language is
    // sent.
    const QString language = bot.value(QStringLiteral("language")).isNull()
                                 ? InterfaceLanguage::currentLanguageCode()
                                 : bot.language();
    const QJsonObject body{
        {QStringLiteral("bot_id"), botNumber},          {QStringLiteral("local_id"), localNumber},
        {QStringLiteral("name"), bot.name()},           {QStringLiteral("prompt"), bot.prompt()},
        {QStringLiteral("signature"), bot.signature()}, {QStringLiteral("avatar"), *avatar},
        {QStringLiteral("language"), language}};
    return {request(serviceURL(QStringLiteral("v1/bots/update")), QByteArrayLiteral("POST"), body),
            std::nullopt};
}

void BotRequests::createRobot(const QString &name, const QString &signature, const QString &prompt,
                              const AvatarObj &avatar, QObject *context, RobotCompletion completion)
{
    const std::optional<QString> text = avatarText(avatar);
    if (!text) {
        completion(std::nullopt, refusal(QStringLiteral("The avatar is not uploaded")));
        return;
    }
    sendRobot(request(serviceURL(QStringLiteral("v1/bots/create")), QByteArrayLiteral("POST"),
                      createBody(name, 0, prompt, signature, *text)),
              context, std::move(completion));
}

void BotRequests::updateRobot(const AIDataChatPeople &bot, QObject *context, RobotCompletion completion)
{
    sendRobotRequest(bot, &BotRequests::updateRobotRequest, context, std::move(completion));
}

void BotRequests::sendRobotRequest(const AIDataChatPeople &bot, const Builder &builder, QObject *context,
                                   RobotCompletion completion)
{
    Built built = builder(bot);
    // The null request is what marks a refusal, so a builder that returns none must fill in the
    // refusal, or the completion would get neither record nor error.
    if (!built.request) {
        completion(std::nullopt, built.refusal);
        return;
    }
    sendRobot(built.request, context, std::move(completion));
}

void BotRequests::addRobot(const QString &botId, QObject *context, RobotCompletion completion)
{
    sendRobot(addBot(botId), context, std::move(completion));
}

void BotRequests::deleteRobot(const QString &botId, QObject *context, DeleteCompletion completion)
{
    const std::optional<qint64> number = decimal(botId);
    // Also catches a number too large for 64 bits. A negative number is a valid decimal and is
    // sent.
    if (!number) {
        completion(refusal(invalidBotId));
        return;
    }
    request(serviceURL(QStringLiteral("v1/bots/delete")), QByteArrayLiteral("POST"),
            QJsonObject{{QStringLiteral("bot_id"), *number}})
        ->responseDecodable<ResultNoDataModal<DeletePayload>>(
            context, [completion = std::move(completion)](const auto &result) {
                // Capturing the completion by reference is enough, because handleReply calls this
                // lambda before it returns. The payload is ignored, as a deletion has no record to
                // pass on.
                handleReply(result, "bot delete",
                            [&completion](const auto &, const std::optional<ServiceError> &error) {
                                completion(error);
                            });
            });
}

void BotRequests::uploadAvatar(const QByteArray &png, QObject *context, AvatarCompletion completion)
{
    // The limit itself is allowed: 10000000 bytes are sent, 10000001 are refused.
    if (png.isEmpty() || png.size() > maxAvatarBytes) {
        completion(std::nullopt, refusal(QStringLiteral("The avatar image is empty or too large")));
        return;
    }
    const double seconds = double(Clock::currentMSecsSinceEpoch()) / 1000.0;
    // The shortest exact form keeps the milliseconds: 1700000000123 ms becomes
    // "1700000000.123.png". The default six digits would give "1.7e+09", the same name for many
    // uploads.
    const QString fileName =
        QString::number(seconds, 'g', QLocale::FloatingPointShortest) + QStringLiteral(".png");
    const QList<FormPart> form{
        {QStringLiteral("avatar"), fileName, QStringLiteral("image/png"), png, QString()}};
    auto sent = upload(form, serviceURL(QStringLiteral("v1/bots/upload_avatar")));
    // A refused upload is a failure here, not a reply to read.
    sent->setCheck(ServiceRequest::Check::validationStep);
    sent->responseDecodable<ResultNoDataModal<AvatarPayload>>(
        context, [completion = std::move(completion)](const auto &result) {
            handleReply(result, "avatar upload",
                        [&completion](const std::optional<AvatarPayload> &payload,
                                      const std::optional<ServiceError> &error) {
                            // A reply without "data" and one without an avatar in it look alike to
                            // the caller: no address and no error.
                            completion(payload ? payload->avatar : std::nullopt, error);
                        });
        });
}

std::shared_ptr<ServiceRequest> BotRequests::robotListRequest(const QString &language, int page)
{
    const QJsonObject query{{QStringLiteral("from"), appName()},
                            {QStringLiteral("language"), language},
                            {QStringLiteral("page_size"), QString::number(pageSize)},
                            {QStringLiteral("page"), page},
                            {QStringLiteral("client_version"), PublicConfigure::shared().appVersion()}};
    return request(serviceURL(QStringLiteral("v1/bots/list")), QByteArrayLiteral("GET"), query);
}
