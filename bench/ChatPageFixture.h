#pragma once

// The chat page as the benchmarks drive it: a transcript of 200 messages (about 100 KB of Markdown) and a
// page that waits for its "init" before it is used.
#include "SampleAnswer.h"
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/ChatMessageRecord.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebModel.h"
#include "WebEngineBenchmark.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

inline QList<ChatMessageRecord> transcript(int pairs = 100)
{
    QList<ChatMessageRecord> records;
    for (int i = 0; i < pairs; ++i) {
        ChatMessageRecord question;
        question.id = QStringLiteral("q%1").arg(i);
        question.fromUser = true;
        question.content =
            QStringLiteral("Question %1: how do I group a list of records by one of their fields "
                           "and keep the groups in order?")
                .arg(i);
        question.createAt = QStringLiteral("Today 10:00");
        ChatMessageRecord answer;
        answer.id = QStringLiteral("a%1").arg(i);
        answer.content = sampleAnswer + sampleAnswer.left(300);
        answer.people = QStringLiteral("Writer");
        answer.model = QStringLiteral("gpt-4-turbo");
        answer.createAt = QStringLiteral("Today 10:00");
        records << question << answer;
    }
    return records;
}

// One chat page in its own window, loaded and ready for bridge calls.
struct BenchPage
{
    WebModel model;
    bool ready = false;

    explicit BenchPage(QSize size)
    {
        model.setOperatePageMessage([this](const PageMessage &message) {
            if (message.actionType() == QLatin1String("init"))
                ready = true;
        });
        model.web()->resize(size);
        model.web()->show();
        model.load(PageAddress::pageUrl());
        QElapsedTimer clock;
        clock.start();
        while (!ready && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Evaluates the call and reads the layout in one script, and waits for its answer. Returns the time
    // the page itself spent (milliseconds); the caller times the whole round trip.
    double callAndWait(const ChatBridgeCall &call)
    {
        double inPage = 0;
        QEventLoop loop;
        model.runJavaScript(QStringLiteral("(() => { const t = performance.now(); ") + call.script() +
                                QStringLiteral("; document.getElementById('transcript').offsetHeight; "
                                               "return performance.now() - t; })()"),
                            [&loop, &inPage](const QVariant &value) {
                                inPage = value.toDouble();
                                loop.quit();
                            });
        loop.exec();
        return inPage;
    }
};
