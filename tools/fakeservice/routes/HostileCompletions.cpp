#include "routes/HostileCompletions.h"

#include <QJsonArray>
#include <QJsonDocument>

// Answers of "/v1/completion/text" that a hostile or broken service sends, for the first requested model
// (or "gpt-3.5"), picked by the prompt:
//   fake:long-answer:N  an answer of exactly N characters in small events, 256 KB a millisecond at most
//                       (a fast network), then the end marker; piece i (from 0) is "Line i of the long answer." and a space,
//                       or a paragraph's end after every tenth, the last one cut to fit
//   fake:long-answer:N:SHAPE  the same N characters in another shape of Markdown: "lines" (every piece a
//                       paragraph of its own), "list" (every piece an item of one list), "code" (every piece a
//                       line of one fenced code block) or "paragraph" (one paragraph of them all)
//   fake:endless-event  one piece ("So far"), then an event that never ends, 256 KB a millisecond at most
//   fake:cut-short      two pieces ("Half of" " an answer"), then the reply ends inside its next event
namespace {
QByteArray piece(const QString &model, const QString &text, bool done = false)
{
    const QJsonObject data{{QStringLiteral("text"), text},
                           {QStringLiteral("cid"), QStringLiteral("fake-cid-1")},
                           {QStringLiteral("message_id"), QStringLiteral("fake-mid-") + model},
                           {QStringLiteral("req_message_id"), QStringLiteral("fake-req-1")},
                           {QStringLiteral("chat_model"), model},
                           {QStringLiteral("done"), done}};
    const QJsonObject envelope{
        {QStringLiteral("code"), 0}, {QStringLiteral("data"), data}, {QStringLiteral("msg"), QStringLiteral("success")}};
    return "data:" + QJsonDocument(envelope).toJson(QJsonDocument::Compact) + "\n\n";
}

FakeResponse streamed()
{
    FakeResponse response;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/event-stream")));
    return response;
}

// Piece i of a long answer of the given shape (see above); "" is paragraphs of ten lines.
QString longAnswerPiece(const QString &shape, int i)
{
    const QString line = QStringLiteral("Line %1 of the long answer.").arg(i);
    if (shape == QLatin1String("lines"))
        return line + QLatin1String("\n\n");
    if (shape == QLatin1String("list"))
        return QLatin1String("- ") + line + QLatin1Char('\n');
    if (shape == QLatin1String("code"))
        return (i == 0 ? QStringLiteral("```text\n") : QString()) + line + QLatin1Char('\n');
    if (shape == QLatin1String("paragraph"))
        return line + QLatin1Char(' ');
    return line + QLatin1String(i % 10 == 9 ? "\n\n" : " ");
}

FakeResponse longAnswer(const QString &model, qsizetype characters, const QString &shape = {})
{
    FakeResponse response = streamed();
    QByteArray part;
    qsizetype written = 0;
    for (int i = 0; written < characters; ++i) {
        const QString text = longAnswerPiece(shape, i).left(characters - written);
        written += text.size();
        part += piece(model, text, written == characters);
        if (part.size() >= 256 * 1024)
            response.parts.append(std::exchange(part, QByteArray()));
    }
    response.parts.append(part + "data:[DONE]\n\n");
    response.partDelayMs = 1;
    return response;
}
} // namespace

std::optional<FakeResponse> hostileCompletion(const QJsonObject &body)
{
    const QString prompt = body.value(QLatin1String("prompt")).toString();
    if (!prompt.startsWith(QLatin1String("fake:")))
        return std::nullopt;
    QString model = body.value(QLatin1String("model")).toString();
    if (model.isEmpty())
        model = body.value(QLatin1String("chat_models")).toArray().first().toString(QStringLiteral("gpt-3.5"));

    if (prompt.startsWith(QLatin1String("fake:long-answer:"))) {
        const QStringList size = prompt.mid(17).split(QLatin1Char(':'));
        return longAnswer(model, size.first().toLongLong(), size.value(1));
    }
    if (prompt == QLatin1String("fake:endless-event")) {
        FakeResponse response = streamed();
        response.parts = {piece(model, QStringLiteral("So far")) + "data:{\"code\":0,\"data\":{\"text\":\""};
        response.endless = QByteArray(256 * 1024, 'e');
        response.partDelayMs = 1;
        return response;
    }
    if (prompt == QLatin1String("fake:cut-short")) {
        FakeResponse response = streamed();
        response.parts = {piece(model, QStringLiteral("Half of")), piece(model, QStringLiteral(" an answer")),
                          "data:{\"code\":0,\"data\":{\"te"};
        response.partDelayMs = 15;
        return response;
    }
    return std::nullopt;
}
