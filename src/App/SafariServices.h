#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the browser-extension entry asks of the browser: the extension's state, a message to the extension,
// and the extension's page in the browser's settings. Answers may arrive on any thread.
class SafariServices
{
public:
    // The extension the program ships beside it.
    static constexpr const char *extensionIdentifier = "AI.Kestrune.Zentari-Mac.SafariExtension";

    struct State
    {
        bool isEnabled = false;
    };
    // No state and no error: the browser cannot tell.
    using StateAnswer =
        std::function<void(const std::optional<State> &state, const std::optional<QString> &error)>;
    using Completion = std::function<void(const std::optional<QString> &error)>;

    virtual ~SafariServices() = default;

    virtual void getStateOfSafariExtension(const QString &identifier, StateAnswer answer) = 0;
    virtual void dispatchMessage(const QString &name, const QString &identifier, const QVariantMap &userInfo,
                                 Completion completion) = 0;
    virtual void showPreferencesForExtension(const QString &identifier, Completion completion) = 0;
};
