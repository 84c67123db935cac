#pragma once

// The chat page as the benchmarks drive it: a transcript of 200 messages (about 100 KB of Markdown) and a
// page that waits for its "init" before it is used.
#include "SampleAnswer.h"
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/ChatMessageRecord.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebModel.h"
#include "WebEngineBenchmark.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QWidget>

// Notes when a widget inside `view` is first painted after it starts (milliseconds on its own clock).
class RepaintClock : public QObject
{
public:
    explicit RepaintClock(QWidget *view)
        : m_view(view)
    {
        qApp->installEventFilter(this);
        clock.start();
    }
    ~RepaintClock() override { qApp->removeEventFilter(this); }

    QElapsedTimer clock;
    double firstPaintMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (firstPaintMs < 0 && event->type() == QEvent::Paint && widget &&
            (widget == m_view || m_view->isAncestorOf(widget)))
            firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QWidget *m_view;
};

// A statement asking the page for the time of its next painted frame after `startExpression` (page
// clock, ms): a task of the highest priority queued from the frame's animation callback runs once the
// frame is made, ahead of the page's own tasks. Run in the same script as a call (or right behind it, in
// the same queue), the frame is the first one that shows what the call did.
inline QString pageFrameWatch(const QString &startExpression)
{
    return QStringLiteral("window.__frame = -1; { const t = ") + startExpression +
           QStringLiteral("; requestAnimationFrame(() => scheduler.postTask(() => { "
                          "window.__frame = performance.now() - t; }, { priority: 'user-blocking' })); }");
}

inline void watchPageFrame(WebModel &model, const QString &startExpression)
{
    model.runJavaScript(QStringLiteral("(() => { ") + pageFrameWatch(startExpression) +
                            QStringLiteral(" return true; })()"),
                        nullptr);
}

// Waits, while the event loop runs, for the frame asked for by watchPageFrame. Returns its time on the page
// clock, or -1.
inline double readPageFrame(WebModel &model)
{
    QElapsedTimer waited;
    waited.start();
    double frame = -1;
    while (frame < 0 && waited.elapsed() < 10000) {
        QEventLoop read;
        model.runJavaScript(QStringLiteral("window.__frame"), [&read, &frame](const QVariant &value) {
            frame = value.isValid() ? value.toDouble() : -1;
            read.quit();
        });
        read.exec();
    }
    return frame;
}

inline double waitForPageFrame(WebModel &model, const QString &startExpression)
{
    watchPageFrame(model, startExpression);
    return readPageFrame(model);
}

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

    // One call to the screen, in milliseconds from the call: the page's own work (script and layout), the
    // page's next painted frame, and the web view's first repaint after the call (nothing else changes the
    // view, so that repaint shows the update).
    struct ToScreen
    {
        double inPage = 0;
        double pageFrame = -1;
        double repaint = -1;
    };
    // Lets a random part of a display beat (16.7 ms) pass, so the next call lands anywhere in it, as a
    // streamed piece does: called back to back right after a frame, every call would wait the same,
    // almost whole, beat for the next one (the same seed each run).
    static void waitRandomBeatPhase()
    {
        static QRandomGenerator phases(7);
        QElapsedTimer phase;
        phase.start();
        const qint64 until = qint64(phases.bounded(16700)) * 1000;
        while (phase.nsecsElapsed() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    ToScreen callToScreen(const ChatBridgeCall &call)
    {
        ToScreen times;
        RepaintClock repaint(model.web());
        QEventLoop loop;
        // The frame is asked for in the call's own script: asked after the call's answer came back, a frame
        // begun meanwhile would be missed and the next one counted.
        model.runJavaScript(QStringLiteral("(() => { window.__callAt = performance.now(); ") + call.script() +
                                QStringLiteral("; ") + pageFrameWatch(QStringLiteral("window.__callAt")) +
                                QStringLiteral(" document.getElementById('transcript').offsetHeight; "
                                               "return performance.now() - window.__callAt; })()"),
                            [&loop, &times](const QVariant &value) {
                                times.inPage = value.toDouble();
                                loop.quit();
                            });
        loop.exec();
        times.pageFrame = readPageFrame(model);
        QElapsedTimer waited;
        waited.start();
        while (repaint.firstPaintMs < 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        times.repaint = repaint.firstPaintMs;
        return times;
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
