/*
 * Builds the whole answer to a chat request up front, as a list of events that the connection
 * later sends one by one with a short pause. Hostile prompts are handed off first; what remains is
 * answered here with a sentence that repeats the prompt, or with one of the scripted failures. The
 * upload endpoint next to it echoes a conversation back with new ids. Its counter is the only
 * state kept between requests, and a reset sets it back.
 */
#include "FakeService.h"
#include "RouteRegistry.h"
#include "routes/HostileCompletions.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The chat answer and its neighbours. "/v1/completion/text" streams an answer for every requested model,
// interleaved a word at a time; a prompt starting with "fake:" picks a scripted failure instead:
//   fake:error-piece     the first model's answer fails with code 608, the others go on
//   fake:error-envelope  some text, then an error envelope event (code 1101)
//   fake:bare-error      a bare JSON error (code 608) in place of the events
// Requests with "search" or "auto_search" true also get a keyword record per model. Hostile and broken
// answers (a long answer, an endless event, a reply cut short) are in HostileCompletions.cpp.
namespace {
int uploadCounter = 0;

// Wraps the data in the service's usual envelope as one server-sent event; the blank line at the
// end is what tells the client that the event is complete.
QByteArray event(const QJsonObject &data, int code = 0, const QString &msg = QStringLiteral("success"))
{
    const QJsonObject envelope{
        {QStringLiteral("code"), code}, {QStringLiteral("data"), data}, {QStringLiteral("msg"), msg}};
    return "data:" + QJsonDocument(envelope).toJson(QJsonDocument::Compact) + "\n\n";
}

// "model" wins over "chat_models" when both are present. A missing or empty list gives the
// default, so the result has at least one entry and the answer is never without a model.
QStringList requestedModels(const QJsonObject &body)
{
    QStringList models;
    if (body.contains(QLatin1String("model")))
        models.append(body.value(QLatin1String("model")).toString());
    else if (body.contains(QLatin1String("chat_models"))) {
        for (const QJsonValue &value : body.value(QLatin1String("chat_models")).toArray())
            models.append(value.toString());
    }
    if (models.isEmpty())
        models.append(QStringLiteral("gpt-3.5"));
    return models;
}

FakeResponse completion(const FakeRequest &request)
{
    const QJsonObject body = request.jsonBody();
    // Comes before everything else, but returns nothing for the "fake:" prompts handled below,
    // which then go on as usual.
    if (std::optional<FakeResponse> hostile = hostileCompletion(body))
        return *hostile;
    const QString prompt = body.value(QLatin1String("prompt")).toString();
    const QStringList models = requestedModels(body);
    // A conversation id sent by the client is kept, so follow-up questions stay in the same
    // conversation.
    const QString cid = body.value(QLatin1String("cid")).toString(QStringLiteral("fake-cid-1"));

    FakeResponse response;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/event-stream")));
    response.partDelayMs = 15;
    if (prompt.startsWith(QLatin1String("fake:bare-error"))) {
        // Replaces the whole response, so the event-stream header and the pause set above are gone
        // as well.
        response = FakeResponse::json(
            QJsonObject{{QStringLiteral("code"), 608},
                        {QStringLiteral("msg"), QStringLiteral("Please login to use this feature.")}});
        return response;
    }

    auto piece = [&](const QString &model, const QString &text, bool done) {
        return event({{QStringLiteral("text"), text},
                      {QStringLiteral("cid"), cid},
                      {QStringLiteral("message_id"), QStringLiteral("fake-mid-") + model},
                      {QStringLiteral("req_message_id"), QStringLiteral("fake-req-1")},
                      {QStringLiteral("chat_model"), model},
                      {QStringLiteral("done"), done}});
    };
    // These records go in ahead of any text, one for each model, even when both flags are set.
    if (body.value(QLatin1String("search")).toBool() || body.value(QLatin1String("auto_search")).toBool()) {
        for (const QString &model : models) {
            response.parts.append(
                event({{QStringLiteral("search_keywords"), prompt},
                       {QStringLiteral("chat_model"), model},
                       {QStringLiteral("search_snippets"),
                        QJsonArray{
                            QJsonObject{{QStringLiteral("title"), QStringLiteral("A result")},
                                        {QStringLiteral("url"), QStringLiteral("https://example.org/")}}}}}));
        }
    }
    // The fixed text has eight words, so the prompt "hi" gives nine pieces per model. An empty
    // prompt also gives nine, the last one without text but still marked done.
    const QStringList words =
        QStringLiteral("Here is what the fake service says to: %1").arg(prompt).split(QLatin1Char(' '));
    // Words are the outer loop and models the inner one, which interleaves the answers: for models
    // A and B the order is A "Here", B "Here", A " is", B " is".
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype m = 0; m < models.size(); ++m) {
            // Needs a second model to carry on; with a single one the prompt gets a normal answer.
            const bool failing =
                m == 0 && models.size() > 1 && prompt.startsWith(QLatin1String("fake:error-piece"));
            // The failing model has sent "Here" by now. Its error sits inside the data, under an
            // envelope with code 0, so it concerns this model alone. From here on the model is
            // skipped and never sends a piece marked done.
            if (failing && i == 1)
                response.parts.append(event({{QStringLiteral("chat_model"), models.at(m)},
                                             {QStringLiteral("cid"), cid},
                                             {QStringLiteral("code"), 608},
                                             {QStringLiteral("msg"), QStringLiteral("Please login")}}));
            if (failing && i >= 1)
                continue;
            // The space goes in front of each word but the first, so joining the pieces gives back
            // the sentence exactly.
            response.parts.append(piece(models.at(m), (i ? QStringLiteral(" ") : QString()) + words.at(i),
                                        i + 1 == words.size()));
        }
        // By now every model has sent "Here is". The error is in the envelope itself and names no
        // model, and the stream ends without the "[DONE]" marker.
        if (i == 1 && prompt.startsWith(QLatin1String("fake:error-envelope"))) {
            response.parts.append("data:" +
                                  QJsonDocument(QJsonObject{{QStringLiteral("code"), 1101},
                                                            {QStringLiteral("data"), QJsonValue::Null},
                                                            {QStringLiteral("msg"), QStringLiteral("busy")}})
                                      .toJson(QJsonDocument::Compact) +
                                  "\n\n");
            return response;
        }
    }
    response.parts.append("data:[DONE]\n\n");
    return response;
}

// Gives each message a new id and returns it beside the client's own, in the same order, so the
// client can match the two. The first upload with two messages yields "up-1-msg-1" and
// "up-1-msg-2". Nothing of the conversation is stored.
FakeResponse conversationUpload(const FakeRequest &request)
{
    const QJsonObject body = request.jsonBody();
    const int number = ++uploadCounter;
    QJsonArray messages;
    int index = 0;
    for (const QJsonValue &value : body.value(QLatin1String("messages")).toArray()) {
        const QJsonObject message = value.toObject();
        messages.append(
            QJsonObject{{QStringLiteral("client_message_id"),
                         message.value(QLatin1String("client_message_id")).toString()},
                        {QStringLiteral("content"), message.value(QLatin1String("content"))},
                        {QStringLiteral("create_time"), QDateTime::currentSecsSinceEpoch()},
                        {QStringLiteral("id"), QStringLiteral("up-%1-msg-%2").arg(number).arg(++index)},
                        {QStringLiteral("role"), message.value(QLatin1String("role"))}});
    }
    return FakeResponse::envelope(
        0, QJsonObject{{QStringLiteral("cid"),
                        body.value(QLatin1String("cid")).toString(QStringLiteral("up-%1-cid").arg(number))},
                       {QStringLiteral("messages"), messages},
                       {QStringLiteral("share_key"), QStringLiteral("up-%1-share").arg(number)}});
}
} // namespace

static const RouteRegistrar registrar([](FakeService &service) {
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/completion/text"), completion);
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/completion/mark-user-stop"),
                  [](const FakeRequest &) { return FakeResponse::envelope(0); });
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/conversation/upload"), conversationUpload);
    // The next upload is number 1 again, so tests can rely on fixed ids after a reset.
    service.onReset([] { uploadCounter = 0; });
});
