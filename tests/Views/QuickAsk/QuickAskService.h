#pragma once

#include "FakeServiceProcess.h"
#include "Foundation/SerialQueue.h"
#include "Service/Stream/ServiceCompletionTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The fake service answering the quick-ask panel's completion requests: streamed pieces of "gpt-3.5",
// scripted replies, and the bodies it received. The service address is read once per process, so one
// serves a whole test program.
struct QuickAskService
{
    bool start()
    {
        if (!fake.start())
            return false;
        qputenv("ORBEL_SERVICE_URL", fake.baseUrl().toString().toUtf8());
        return true;
    }

    AINetwork::CompletionTransport transport() { return AINetwork::serviceCompletionTransport(&queue); }

    // One streamed piece of the answer.
    static QByteArray piece(const QString &text, bool done)
    {
        const QJsonObject data{{"text", text},
                               {"cid", "cid-1"},
                               {"message_id", "mid-1"},
                               {"req_message_id", "req-1"},
                               {"chat_model", "gpt-3.5"},
                               {"done", done}};
        const QJsonObject envelope{{"code", 0}, {"data", data}, {"msg", "success"}};
        return "data:" + QJsonDocument(envelope).toJson(QJsonDocument::Compact) + "\n\n";
    }

    // The next completion request is answered with `body`, cut after each offset of `splitAt` with
    // `chunkDelayMs` between the pieces, after `delayMs`.
    void answer(const QByteArray &body, const QList<int> &splitAt = {}, int chunkDelayMs = 0, int delayMs = 0,
                int status = 200)
    {
        QJsonArray offsets;
        for (int offset : splitAt)
            offsets.append(offset);
        fake.addScenario({{"path", "/v1/completion/text"},
                          {"times", 1},
                          {"status", status},
                          {"headers", QJsonObject{{"Content-Type", "text/event-stream"}}},
                          {"body", QString::fromUtf8(body)},
                          {"split_at", offsets},
                          {"chunk_delay_ms", chunkDelayMs},
                          {"delay_ms", delayMs}});
    }

    QList<QJsonObject> bodies()
    {
        QList<QJsonObject> result;
        for (const QJsonObject &request : fake.requestsTo(QStringLiteral("/v1/completion/text")))
            result.append(QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object());
        return result;
    }

    FakeServiceProcess fake;
    SerialQueue queue{QStringLiteral("AppContext.queue")};
};
