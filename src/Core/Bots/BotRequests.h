#pragma once

#include "Service/Pipeline/ServiceError.h"
#include "Service/Pipeline/ServiceRequest.h"
#include "Service/SystemRobots.h"
#include "Store/Values/AvatarObj.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AIDataChatPeople;
class QObject;

// The user's bots at the service: create, update, delete, list and the avatar upload. Every request that is
// sent ends in exactly one call of its completion, on the thread of `context` (the main thread when null);
// a request refused before sending completes at once on the calling thread. Nothing is kept between calls.
class BotRequests
{
public:
    using Robot = AINetwork::SystemRobots::Robot;
    using RobotCompletion =
        std::function<void(const std::optional<Robot> &record, const std::optional<ServiceError> &error)>;
    using DeleteCompletion = std::function<void(const std::optional<ServiceError> &error)>;
    using AvatarCompletion =
        std::function<void(const std::optional<QString> &address, const std::optional<ServiceError> &error)>;

    // A request ready to send, or why none may be sent.
    struct Built
    {
        std::shared_ptr<AINetwork::ServiceRequest> request;
        std::optional<ServiceError> refusal;
    };
    using Builder = std::function<Built(const AIDataChatPeople &bot)>;

    static constexpr int pageSize = 50;
    // The largest avatar image sent.
    static constexpr qsizetype maxAvatarBytes = 10'000'000;

    // POST "v1/bots/create" {name, local_id (the bot's service number, else 0), prompt, signature, avatar}.
    static Built createRobotRequest(const AIDataChatPeople &bot);
    // POST "v1/bots/update" {bot_id, local_id, name, prompt, signature, avatar, language}: an unsaved bot
    // is named by its service number alone, a saved one by either number. A bot that cannot be named is
    // refused (event "DiscoverBots_sync_error"), nothing sent.
    static Built updateRobotRequest(const AIDataChatPeople &bot);
    // The avatar's text as the service takes it; none for a file of ours, which is uploaded first.
    static std::optional<QString> avatarText(const AvatarObj &avatar);

    // The editor's create: local_id 0.
    static void createRobot(const QString &name, const QString &signature, const QString &prompt,
                            const AvatarObj &avatar, QObject *context, RobotCompletion completion);
    static void updateRobot(const AIDataChatPeople &bot, QObject *context, RobotCompletion completion);
    static void sendRobotRequest(const AIDataChatPeople &bot, const Builder &builder, QObject *context,
                                 RobotCompletion completion);

    // POST "v1/bots/add" {bot_id}: adds the directory's bot `botId` to the user's bots (AINetwork::addBot:
    // a text that is no decimal number goes out as null). The completion gets the service's record of the
    // added bot (none when the reply holds no "data"), or the error.
    static void addRobot(const QString &botId, QObject *context, RobotCompletion completion);

    // POST "v1/bots/delete" {bot_id}. A text that is empty or no decimal integer fails at once with
    // "Invalid bot id", -200.
    static void deleteRobot(const QString &botId, QObject *context, DeleteCompletion completion);

    // POST "v1/bots/upload_avatar": one part "avatar", "<seconds since 1970>.png", image/png. Empty or
    // over maxAvatarBytes: refused at once.
    static void uploadAvatar(const QByteArray &png, QObject *context, AvatarCompletion completion);

    // GET "v1/bots/list" ?from, language, page_size "50", page, client_version. The caller decodes the
    // reply as ResultNoDataModal<SystemRobots::ResultModel>.
    static std::shared_ptr<AINetwork::ServiceRequest> robotListRequest(const QString &language, int page);

    static inline const QString invalidBotId = QStringLiteral("Invalid bot id");
};
