#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// A quick-ask request handed over by another program as "orbelAI://iscreen=" followed by Base64 of a
// UTF-8 JSON object (or the raw JSON) with the strings "id", "content" and "location".
struct IscreenRequest
{
    QString id;
    QString content;
    QRectF rect; // screen rectangle, origin bottom-left, y up
};

namespace IscreenRoute {
inline constexpr char kPrefix[] = "orbelAI://iscreen=";
// Any local program can send these: longer texts are refused before decoding.
inline constexpr qsizetype kMaxLength = 64 * 1024;

// Matched case-sensitively on the raw text; every occurrence of the prefix is removed. None for anything
// malformed: another route, too long, bad Base64 that is not JSON either, bytes that are not UTF-8, no JSON
// object, a missing or non-string member.
std::optional<IscreenRequest> parse(const QString &url);

// "{{x, y}, {w, h}}" (spaces optional); text it cannot read gives the zero rectangle.
QRectF rectFromString(const QString &text);

// "-1000" (quick-ask panel) and the built-in prompt ids "-1" to "-8".
bool isQuickAskId(const QString &id);
bool isBuiltInPromptId(const QString &id);

// Keeps the rectangle on the screens (same coordinates): one that lies on no screen is moved into the
// first, and shrunk to fit it.
QRectF clampToScreens(const QRectF &rect, const QList<QRectF> &screens);
} // namespace IscreenRoute
