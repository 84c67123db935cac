#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// One request to sign in, handed to the sign-in window and its sheet. `closeAble` says whether the
// requester lets the user close the sign-in without signing in (the window behaves the same either way); a
// non-empty `incomeTitle` replaces the sheet's heading, with `incomeDesc` under it; `isSheeting` is true
// when the content is shown inside a sheet of another window, where it draws its own close button, which
// runs `callback`.
struct ImportLoginInfo
{
    bool closeAble = true;
    QString incomeTitle;
    QString incomeDesc;
    bool isSheeting = false;
    std::function<void()> callback;

    // The request a "ShowLoginNotificationName" carries (a map with "closeAble", "incomeTitle" and
    // "incomeDesc"); none when the payload is no such map.
    static std::optional<ImportLoginInfo> fromPayload(const QVariant &payload);
};
