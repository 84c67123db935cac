#pragma once

#include "App/SafariServices.h"

#include <QObject>

class AppContext;
class CloseButtonProxy;

// The browser-extension entry: an enabled extension is sent "display" with the product's page; otherwise
// (no state, not enabled, an error) the guide window explains the extension and leads to its settings. Each
// outcome is logged. Main thread, except handleSafariExtensionState.
class SafariGuide : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "KSGuideView_Safari";

    SafariGuide(AppContext &context, SafariServices &services, QObject *parent = nullptr);

    // Asks the browser for the extension's state and handles the answer.
    void openSafariExtension(bool fromSideBar);
    // The answer to the state query; any thread (the work moves to the main thread).
    void handleSafariExtensionState(const std::optional<SafariServices::State> &state,
                                    const std::optional<QString> &error, const QString &identifier,
                                    bool fromSideBar);
    void showSafariGuideWindow();
    static QWidget *findSafariGuideWindow();
    // The guide's button: closes the guide and opens the extension's settings.
    void openSafariExtensionSettings();

    // The product's page sent to an enabled extension.
    QUrl macPageURL() const;

private:
    void handleOnMain(const std::optional<SafariServices::State> &state, const std::optional<QString> &error,
                      const QString &identifier, bool fromSideBar);

    AppContext &m_context;
    SafariServices &m_services;
    CloseButtonProxy *m_safariGuideCloseProxy = nullptr;
};
