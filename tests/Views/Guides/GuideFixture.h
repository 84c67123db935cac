#pragma once

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsStore.h"
#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

// A fresh app-wide context and interface state for each test, the usage events as logged and the login
// states sent after set-up.
struct GuideFixture
{
    GuideFixture()
    {
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &) { events.append(name); });
    }
    ~GuideFixture() { AnalyticsSink::instance().removeObserver(observer); }

    // A new context and status; what the one before recorded is dropped.
    void reset()
    {
        closeWindows();
        status.reset();
        context = &temporary.make();
        status = std::make_unique<GlobalStatus>(context->defaults().localStorage());
        events.clear();
        loginSends.clear();
        context->loginState.subscribe(&receiver,
                                      [this](const AppLoginState &state) { loginSends.append(state); });
        loginSends.clear(); // the current value, sent at once on subscribing
    }

    SettingsStore &settings() { return context->defaults().localStorage(); }

    // What the window manager sends when the user presses a window's close button.
    static void pressCloseButton(QWidget *window)
    {
        QCloseEvent event;
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(window, &event);
    }

    // The centre of the screen under the pointer.
    static QPoint pointerScreenCentre()
    {
        const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        return (screen ? screen : QGuiApplication::primaryScreen())->geometry().center();
    }

    static void closeWindows()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Saves the window's picture as <name>.png in the screenshot folder (ORBEL_SCREENSHOT_DIR).
    static bool saveShot(QWidget *window, const QString &name)
    {
        return window->grab().save(
            QDir(qEnvironmentVariable("ORBEL_SCREENSHOT_DIR")).filePath(name + QStringLiteral(".png")));
    }
    // Runs `shoot` in each look (the calling test is skipped without a screenshot folder) with the look's
    // name; closes the windows after each and leaves the light look.
    static void inEachLook(const std::function<void(const QString &look)> &shoot)
    {
        ScreenshotLooks::inEachLook([&shoot](const QDir &, const QString &look) {
            shoot(look);
            closeWindows();
        });
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }

    TemporaryAppContext temporary;
    AppContext *context = nullptr;
    std::unique_ptr<GlobalStatus> status;
    QObject receiver;
    QStringList events;
    QList<AppLoginState> loginSends;
    int observer = 0;
};
