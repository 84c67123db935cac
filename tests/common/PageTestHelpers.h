#pragma once

#include "WebPage/WebModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <memory>

// Runs a script in the page's main world and waits for its value (invalid after `timeoutMs`). For tests
// that link the views (orbel_ui).
inline QVariant runJs(WebModel *page, const QString &script, int timeoutMs = 5000)
{
    struct State
    {
        QVariant value;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    page->runJavaScript(script, [state, guard](const QVariant &value) {
        state->value = value;
        state->done = true;
        if (guard)
            guard->quit();
    });
    if (!state->done)
        loop.exec();
    return state->value;
}

// Runs an async function body (it may `await`) and waits for the JSON text of what it returns.
inline QString runAsyncJs(WebModel *page, const QString &body, int timeoutMs = 5000)
{
    runJs(page, QStringLiteral("window.__done = undefined; (async () => { %1 })().then("
                               "v => window.__done = JSON.stringify(v === undefined ? null : v), "
                               "e => window.__done = JSON.stringify('error: ' + e)); true")
                    .arg(body));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QVariant value = runJs(page, QStringLiteral("window.__done"));
        if (value.isValid() && !value.isNull() && !value.toString().isEmpty())
            return value.toString();
        QTest::qWait(20);
    }
    return QString();
}
