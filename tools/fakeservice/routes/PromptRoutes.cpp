/*
 * Keeps a small prompt library per user in memory and serves creating, editing, deleting, ordering
 * and paged listing over it. Handlers reach a library through userOf, which fills it on first
 * contact, and edit and delete find the prompt by its number through indexOf. The orders are
 * stored apart from the prompts and are not compared with them. The endless listing bypasses the
 * libraries, and only a reset, which also drops users and ids, ends it.
 */
#include "FakeService.h"
#include "RouteRegistry.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

// The prompt library of each user (named by the request's "Authorization"; none is a user too): a few
// presets at first, the user's own prompts as created, edited and deleted, and the order per scene.
// A created prompt's name picks a scripted outcome: "fake:error" replies code 7 with "x", "fake:no-data"
// code 0 without "data", "fake:bad-record" a record without "icon". The listing can be made endless.
namespace {
struct UserPrompts
{
    QList<QJsonObject> prompts;
    // Kept as sent: deleting a prompt does not take it out of an order.
    QJsonObject orders; // scene → array of keys or ids
};

struct PromptState
{
    // Counts over all users together. It starts above the preset ids 1 to 4, so a created prompt
    // does not share an id with a preset.
    qint64 nextId = 101;
    QHash<QByteArray, UserPrompts> users;
    bool endless = false; // every page of the listing brings one new prompt, and more are promised
};

PromptState &state()
{
    static PromptState prompts;
    return prompts;
}

// The name also fills "short_name" and "display_name". The status starts as "Valid" and stays so,
// since deleting removes the whole record.
QJsonObject record(qint64 id, const QString &name, const QString &content, const QString &key,
                   const QStringList &use)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("content"), content},
            {QStringLiteral("status"), QStringLiteral("Valid")},
            {QStringLiteral("is_template"), false},
            {QStringLiteral("use"), QJsonArray::fromStringList(use)},
            {QStringLiteral("parent_key"), QString()},
            {QStringLiteral("placeholder"), QString()},
            {QStringLiteral("short_name"), name},
            {QStringLiteral("key"), key},
            {QStringLiteral("icon"), QString()},
            {QStringLiteral("has_child"), false},
            {QStringLiteral("display_name"), name}};
}

// Returns a reference into the shared table, so callers change the stored library directly. Use it
// within the request: a later insert or a reset can invalidate it. The raw header is the key, so
// an account that signs in again with a new token starts with a fresh library.
UserPrompts &userOf(const FakeRequest &request)
{
    const QByteArray user = request.header("authorization");
    auto it = state().users.find(user);
    if (it != state().users.end())
        return it.value();
    UserPrompts fresh;
    // Presets belong to all three scenes, while a created prompt gets "ask" only.
    const QStringList all{QStringLiteral("ask"), QStringLiteral("read"), QStringLiteral("write")};
    fresh.prompts = {
        record(1, QStringLiteral("Translate"), QStringLiteral("Translate into ${lang}: ${selection}"),
               QStringLiteral("translate"), all),
        record(2, QStringLiteral("Improve writing"), QStringLiteral("Improve the writing of: ${selection}"),
               QStringLiteral("improve_writing"), all),
        record(3, QStringLiteral("Explain this"), QStringLiteral("Explain: ${selection}"),
               QStringLiteral("explain_this"), all),
        record(4, QStringLiteral("Summarize"), QStringLiteral("Summarize: ${selection}"),
               QStringLiteral("summarize"), all),
    };
    // insert() stores a copy; the reference returned is to that stored copy, not to the local one.
    return state().users.insert(user, fresh).value();
}

// Gives the position in the user's list, or -1 when there is none; callers must test for that
// before indexing.
qsizetype indexOf(const UserPrompts &user, const QJsonValue &id)
{
    // An id sent as text, such as "101", counts as not found and is not converted.
    if (!id.isDouble())
        return -1;
    for (qsizetype i = 0; i < user.prompts.size(); ++i) {
        if (user.prompts.at(i).value(QLatin1String("id")).toInteger() == id.toInteger())
            return i;
    }
    return -1;
}

FakeResponse notFound()
{
    return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("prompt not found"));
}
} // namespace

static const RouteRegistrar registrar([](FakeService &service) {
    service.onReset([] { state() = PromptState(); });

    service.route(
        QStringLiteral("POST"), QStringLiteral("/v1/prompt/create"), [](const FakeRequest &request) {
            const QJsonObject body = request.jsonBody();
            const QString name = body.value(QLatin1String("name")).toString();
            // This outcome and the next return before an id is taken or a library touched, so they
            // leave no trace.
            if (name == QLatin1String("fake:error"))
                return FakeResponse::envelope(7, QJsonValue::Null, QStringLiteral("x"));
            // Built by hand so that the reply has no "data" key at all, which a client may treat
            // differently from a null one.
            if (name == QLatin1String("fake:no-data"))
                return FakeResponse::json(
                    QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QString()}});
            // The id is used up even by a bad record: after a reset that one takes 101 and the
            // next good prompt gets 102.
            QJsonObject made = record(state().nextId++, name, body.value(QLatin1String("content")).toString(),
                                      body.value(QLatin1String("key")).toString(), {QStringLiteral("ask")});
            // The broken record is sent but not stored, so later listings stay well-formed.
            if (name == QLatin1String("fake:bad-record"))
                made.remove(QStringLiteral("icon"));
            else
                userOf(request).prompts.append(made);
            return FakeResponse::envelope(0, made);
        });

    service.route(QStringLiteral("POST"), QStringLiteral("/v1/prompt/edit"), [](const FakeRequest &request) {
        const QJsonObject body = request.jsonBody();
        // Must be a reference; on a copy the edit would be lost.
        UserPrompts &user = userOf(request);
        const qsizetype i = indexOf(user, body.value(QLatin1String("id")));
        if (i < 0)
            return notFound();
        // The name and content are both replaced: a field left out of the request becomes empty
        // text and does not keep its old value.
        user.prompts[i].insert(QStringLiteral("name"), body.value(QLatin1String("name")).toString());
        user.prompts[i].insert(QStringLiteral("display_name"), body.value(QLatin1String("name")).toString());
        user.prompts[i].insert(QStringLiteral("content"), body.value(QLatin1String("content")).toString());
        return FakeResponse::envelope(0, QJsonObject());
    });

    service.route(QStringLiteral("POST"), QStringLiteral("/v1/prompt/update"),
                  [](const FakeRequest &request) {
                      const QJsonObject body = request.jsonBody();
                      UserPrompts &user = userOf(request);
                      const qsizetype i = indexOf(user, body.value(QLatin1String("id")));
                      if (i < 0)
                          return notFound();
                      // Other status values are answered with success too, but change nothing.
                      if (body.value(QLatin1String("status")).toString() == QLatin1String("Deleted"))
                          user.prompts.removeAt(i);
                      return FakeResponse::envelope(0, true);
                  });

    service.route(
        QStringLiteral("POST"), QStringLiteral("/v1/prompt/set_order"), [](const FakeRequest &request) {
            const QJsonObject body = request.jsonBody();
            const QString use = body.value(QLatin1String("use")).toString();
            if (use.isEmpty())
                return FakeResponse::envelope(1000, QJsonValue::Null, QStringLiteral("use required"));
            const QString order = body.value(QLatin1String("order")).toString();
            // "b,a" is stored as the two texts "b" and "a", replacing the scene's earlier order.
            // Empty text is handled apart because splitting it would give a list with one empty
            // entry.
            userOf(request).orders.insert(
                use,
                QJsonArray::fromStringList(order.isEmpty() ? QStringList() : order.split(QLatin1Char(','))));
            return FakeResponse::envelope(0, QJsonObject());
        });

    service.route(QStringLiteral("GET"), QStringLiteral("/v1/prompt/get_order"),
                  [](const FakeRequest &request) {
                      // A copy, so the empty arrays added below are not stored. Scenes saved under
                      // other names are returned as well.
                      QJsonObject orders = userOf(request).orders;
                      for (const QString &scene :
                           {QStringLiteral("chat"), QStringLiteral("read"), QStringLiteral("write")}) {
                          if (!orders.contains(scene))
                              orders.insert(scene, QJsonArray());
                      }
                      return FakeResponse::envelope(0, orders);
                  });

    // A listing without end: POST /__fake/prompts/endless.
    service.controlRoute(QStringLiteral("/__fake/prompts/endless"), [](const FakeRequest &) {
        state().endless = true;
        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
    });

    service.route(QStringLiteral("GET"), QStringLiteral("/v1/prompt/list_all"),
                  [](const FakeRequest &request) {
                      // A missing or unreadable page counts as 0 and is raised to 1.
                      const int page = qMax(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
                      if (state().endless) {
                          // With one prompt per page and this total, a client that counts pages
                          // finds no practical end. The requested page size is ignored.
                          const QJsonObject pager{{QStringLiteral("total"), 1e15},
                                                  {QStringLiteral("page_size"), 1},
                                                  {QStringLiteral("page"), page}};
                          // Id and name follow the page: page 3 brings id 100003, "Page 3", so no
                          // page repeats an earlier prompt.
                          const QJsonArray list{record(100000 + page, QStringLiteral("Page %1").arg(page),
                                                       QStringLiteral("x"), QString(), {QStringLiteral("ask")})};
                          return FakeResponse::envelope(
                              0, QJsonObject{{QStringLiteral("pager"), pager}, {QStringLiteral("List"), list}});
                      }
                      // Without "page_size" the value is 0 and becomes 1, one prompt per page; 250
                      // becomes 100.
                      const int size =
                          qBound(1, request.query.queryItemValue(QStringLiteral("page_size")).toInt(), 100);
                      const QList<QJsonObject> &prompts = userOf(request).prompts;
                      QJsonArray list;
                      // Page 2 with size 3 starts at index 3, so the four presets leave just
                      // "Summarize" on it; a page past the end is empty. The cast comes before the
                      // multiplication so that it is done in qsizetype, not int.
                      for (qsizetype i = qsizetype(page - 1) * size;
                           i < prompts.size() && i < qsizetype(page) * size; ++i)
                          list.append(prompts.at(i));
                      // The total is the size of the whole library, not of this page, so a client
                      // can tell when to stop.
                      const QJsonObject pager{{QStringLiteral("total"), prompts.size()},
                                              {QStringLiteral("page_size"), size},
                                              {QStringLiteral("page"), page}};
                      return FakeResponse::envelope(
                          0, QJsonObject{{QStringLiteral("pager"), pager}, {QStringLiteral("List"), list}});
                  });
});
