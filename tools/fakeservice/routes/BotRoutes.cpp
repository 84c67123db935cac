/*
 * Keeps each user's bots and the uploaded avatars in memory, in variables that all handlers here
 * share. Create and update check the body first and change the store only when it is complete, so
 * a refused request leaves no trace. The control endpoint writes to the same store as the public
 * ones, which lets a test seed bots and read back what a client did. A reset empties everything
 * and restarts the numbering.
 */
#include "FakeService.h"
#include "RouteRegistry.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The user's own bots at the service: create, update, delete, list and avatar upload, kept per user (the
// Authorization header names the user; none is the guest). Each change stamps "update_time" (seconds).
// Tests seed and read a user's bots through PUT and GET "/__fake/bots" ({"user", "bots"}); failures come
// from scenarios.
namespace {
// The key is the header's whole text, so the "user" of a seed must equal it exactly, including any
// scheme word in front of the token.
QHash<QString, QList<QJsonObject>> botsByUser;
// Goes down only on a reset, so the id of a deleted bot isn't handed out again before that.
qint64 nextBotId = 501;
int avatarCount = 0;
QHash<QString, QByteArray> avatars;

// Does not check the value: whatever text comes in names a user, known or not.
QString userOf(const FakeRequest &request)
{
    return QString::fromUtf8(request.header(QByteArrayLiteral("Authorization")));
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The body's texts and numbers must be of their type; `missing` names the first one that is not.
bool readBody(const QJsonObject &body, const QStringList &texts, const QStringList &numbers, QString *missing)
{
    // Texts are checked before numbers, so a body lacking both has the text reported. An absent
    // key is undefined in Qt's JSON and fails the type test like a wrong type does.
    for (const QString &key : texts) {
        if (!body.value(key).isString()) {
            *missing = key;
            return false;
        }
    }
    for (const QString &key : numbers) {
        if (!body.value(key).isDouble()) {
            *missing = key;
            return false;
        }
    }
    return true;
}

FakeResponse badBody(const QString &key)
{
    return FakeResponse::envelope(400, QJsonValue::Null, QStringLiteral("bad or missing \"%1\"").arg(key));
}

// Copies the fields a user can edit and leaves the ids and "create_time" alone. Run readBody()
// first: inserting an undefined value into a QJsonObject removes the key, so an incomplete body
// would strip fields from the bot.
void applyContent(QJsonObject &bot, const QJsonObject &body)
{
    for (const char *key : {"name", "prompt", "signature", "avatar"})
        bot.insert(QLatin1String(key), body.value(QLatin1String(key)));
    bot.insert(QStringLiteral("update_time"), now());
}

FakeResponse create(const FakeRequest &request)
{
    const QJsonObject body = request.jsonBody();
    QString missing;
    if (!readBody(body, {"name", "prompt", "signature", "avatar"}, {"local_id"}, &missing))
        return badBody(missing);
    // The id is taken after the check, so a refused request uses none up: the first bot gets 501
    // and the next 502.
    QJsonObject bot{{QStringLiteral("bot_id"), nextBotId++},
                    {QStringLiteral("local_id"), body.value(QLatin1String("local_id")).toInteger()},
                    {QStringLiteral("creator"), 7},
                    {QStringLiteral("gender"), 0},
                    {QStringLiteral("category"), QString()},
                    {QStringLiteral("bot_type"), 1},
                    {QStringLiteral("first_command"), QString()},
                    {QStringLiteral("greeting"), QString()},
                    {QStringLiteral("create_time"), now()}};
    applyContent(bot, body);
    // operator[] makes an empty list for a user seen for the first time.
    botsByUser[userOf(request)].append(bot);
    return FakeResponse::envelope(0, bot);
}

// Names the bot by "bot_id" when it is above 0, else by "local_id".
FakeResponse update(const FakeRequest &request)
{
    const QJsonObject body = request.jsonBody();
    QString missing;
    // "language" has to be there but is not stored with the bot.
    if (!readBody(body, {"name", "prompt", "signature", "avatar", "language"}, {"bot_id", "local_id"},
                  &missing))
        return badBody(missing);
    const qint64 botId = body.value(QLatin1String("bot_id")).toInteger();
    const qint64 localId = body.value(QLatin1String("local_id")).toInteger();
    // Iterates by reference, so the change lands in the stored bot and not in a copy.
    for (QJsonObject &bot : botsByUser[userOf(request)]) {
        // With bot_id 0 and local_id 3, the first bot whose local_id is 3 is taken; with both 0
        // none matches. A bot_id above 0 that is unknown does not fall back to local_id.
        const bool named = botId > 0
                               ? bot.value(QLatin1String("bot_id")).toInteger() == botId
                               : localId > 0 && bot.value(QLatin1String("local_id")).toInteger() == localId;
        if (named) {
            applyContent(bot, body);
            return FakeResponse::envelope(0, bot);
        }
    }
    return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("bot not found"));
}

FakeResponse removeBot(const FakeRequest &request)
{
    const QJsonValue id = request.jsonBody().value(QLatin1String("bot_id"));
    if (!id.isDouble())
        return badBody(QStringLiteral("bot_id"));
    QList<QJsonObject> &bots = botsByUser[userOf(request)];
    for (qsizetype i = 0; i < bots.size(); ++i) {
        if (bots.at(i).value(QLatin1String("bot_id")).toInteger() == id.toInteger()) {
            // Removing shifts the later bots down, which does no harm because the loop is left at
            // once.
            bots.removeAt(i);
            return FakeResponse::envelope(0, QJsonObject());
        }
    }
    return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("bot not found"));
}

FakeResponse list(const FakeRequest &request)
{
    const int page = qMax(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    const int size = qMax(1, request.query.queryItemValue(QStringLiteral("page_size")).toInt());
    // value() gives an unknown user an empty list without adding an entry to the store.
    const QList<QJsonObject> bots = botsByUser.value(userOf(request));
    QJsonArray records;
    // Bots come in the order they were added. With five bots and a page size of 2, page 2 holds
    // indexes 2 and 3, and page 3 only index 4.
    for (qsizetype i = qsizetype(page - 1) * size; i < bots.size() && i < qsizetype(page) * size; ++i)
        records.append(bots.at(i));
    const QJsonObject pager{{QStringLiteral("total"), bots.size()},
                            {QStringLiteral("page_size"), size},
                            {QStringLiteral("page"), page}};
    return FakeResponse::envelope(
        0, QJsonObject{{QStringLiteral("pager"), pager}, {QStringLiteral("List"), records}});
}

// One part "avatar" holding a PNG; served back under /avatars/<n>.png.
FakeResponse uploadAvatar(const FakeRequest &request)
{
    const QList<FakeFormPart> parts = request.formParts();
    // The count is tested first because first() must not be called on an empty list. The content
    // is judged by the PNG signature at its start, not by a file name or a declared type.
    if (parts.size() != 1 || parts.first().name != QLatin1String("avatar") ||
        !parts.first().body.startsWith("\x89PNG\r\n\x1a\n"))
        return FakeResponse::envelope(400, QJsonValue::Null,
                                      QStringLiteral("one PNG part \"avatar\" expected"));
    // Counts up before use, so the first avatar is "1" and its address ends in /avatars/1.png.
    const QString name = QString::number(++avatarCount);
    avatars.insert(name, parts.first().body);
    return FakeResponse::envelope(
        0, QJsonObject{{QStringLiteral("avatar"),
                        request.ownAddress() + QStringLiteral("/avatars/") + name + QStringLiteral(".png")}});
}

FakeResponse avatar(const FakeRequest &request)
{
    // "/avatars/1.png" loses its first nine characters and then its last four, leaving "1", the
    // key that uploadAvatar() stored.
    QString name = request.path.mid(int(qstrlen("/avatars/")));
    name.chop(int(qstrlen(".png")));
    if (!avatars.contains(name))
        return FakeResponse::notFound();
    FakeResponse response;
    response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
    response.body = avatars.value(name);
    return response;
}

// PUT {"user", "bots": [...]} replaces the user's bots (ids above the seeded ones are handed out next);
// GET ?user= lists them.
FakeResponse control(const FakeRequest &request)
{
    // Any method other than GET goes on to the replacing branch below.
    if (request.method == QLatin1String("GET")) {
        QJsonArray bots;
        for (const QJsonObject &bot : botsByUser.value(request.query.queryItemValue(QStringLiteral("user"))))
            bots.append(bot);
        return FakeResponse::json(bots);
    }
    const QJsonObject body = request.jsonBody();
    QList<QJsonObject> bots;
    // Seeded bots are stored as given, without the checks that create() makes, so a test can set
    // up any fields it likes.
    for (const QJsonValue &bot : body.value(QLatin1String("bots")).toArray()) {
        bots.append(bot.toObject());
        // A seeded id of 600 moves the next one to 601, while a seeded 10 leaves it at 501;
        // created bots therefore don't collide with seeded ones.
        nextBotId = qMax(nextBotId, bot.toObject().value(QLatin1String("bot_id")).toInteger() + 1);
    }
    // Replaces the whole list, so an empty "bots" array clears that user.
    botsByUser.insert(body.value(QLatin1String("user")).toString(), bots);
    return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
}
} // namespace

static const RouteRegistrar registrar([](FakeService &service) {
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/bots/create"), create);
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/bots/update"), update);
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/bots/delete"), removeBot);
    service.route(QStringLiteral("GET"), QStringLiteral("/v1/bots/list"), list);
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/bots/upload_avatar"), uploadAvatar);
    service.route(QStringLiteral("GET"), QStringLiteral("/avatars/*"), avatar);
    service.controlRoute(QStringLiteral("/__fake/bots"), control);
    // The counters go back to their starting values too, so a test sees the same ids and avatar
    // names whatever ran before it.
    service.onReset([] {
        botsByUser.clear();
        avatars.clear();
        nextBotId = 501;
        avatarCount = 0;
    });
});
