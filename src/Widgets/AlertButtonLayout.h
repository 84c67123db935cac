#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the alert card shows under its texts for the captions it is given, and what its corner button runs.
struct AlertButtonLayout
{
    bool cancel = false;  // the cancel button
    bool confirm = false; // the confirm button
    bool divider = false; // the vertical line between two buttons that share the row
    bool row = false;     // the horizontal line and the 52-point button row; without it 37 points of space
    QString confirmColor; // named colour of the confirm caption

    // `deleteText` is the interface's translation of "Delete": a confirm caption equal to it shows as
    // destructive.
    static AlertButtonLayout decide(const std::optional<QString> &closeTitle,
                                    const std::optional<QString> &okTitle, const QString &deleteText);

    // The corner button runs xAction when there is one, else closeAction, else nothing.
    static std::function<void()> cornerAction(const std::function<void()> &xAction,
                                              const std::function<void()> &closeAction);
};
