/*
 * Turns a quick-ask URL into a checked request and offers helpers for its id and rectangle.
 * parse() strips the prefix, decodes the payload, reads the JSON and hands the location text to
 * rectFromString(); an unreadable location does not refuse the request but gives it a zero
 * rectangle. The id tests and clampToScreens() work on their arguments alone.
 */
#include "App/IscreenRoute.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

std::optional<IscreenRequest> IscreenRoute::parse(const QString &url)
{
    const QString prefix = QString::fromLatin1(kPrefix);
    if (url.size() > kMaxLength || !url.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    QString payload = url;
    payload.remove(prefix, Qt::CaseSensitive);
    const QByteArray raw = payload.toUtf8();

    // Taken as raw JSON unless it decodes below. The two forms cannot be confused: an object needs
    // "{", which is no Base64 character.
    QByteArray jsonText = raw;
    // Strict Base64: whole groups of four, no character skipped.
    const auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && raw.size() % 4 == 0) {
        // Stateless makes a sequence cut off at the end count as an error instead of waiting for a
        // next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(*decoded);
        if (utf8.hasError())
            return std::nullopt;
        jsonText = text.toUtf8();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonText, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue content = object.value(QLatin1String("content"));
    const QJsonValue location = object.value(QLatin1String("location"));
    if (!id.isString() || !content.isString() || !location.isString())
        return std::nullopt;
    return IscreenRequest{id.toString(), content.toString(), rectFromString(location.toString())};
}

QRectF IscreenRoute::rectFromString(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*\{\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*,\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // The pattern only limits the characters, so "1-2" gets this far and is refused here.
        values[i] = match.captured(i + 1).toDouble(&ok);
        if (!ok || !qIsFinite(values[i]))
            return {};
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

bool IscreenRoute::isQuickAskId(const QString &id)
{
    return id == QLatin1String("-1000");
}

bool IscreenRoute::isBuiltInPromptId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^-[1-8]$"));
    return pattern.match(id).hasMatch();
}

QRectF IscreenRoute::clampToScreens(const QRectF &rect, const QList<QRectF> &screens)
{
    if (screens.isEmpty())
        return rect;
    for (const QRectF &screen : screens) {
        if (screen.contains(rect))
            return rect;
    }
    // A rectangle across two screens is inside neither: it goes wholly to the first in the list
    // that it overlaps.
    QRectF screen = screens.constFirst();
    for (const QRectF &candidate : screens) {
        if (candidate.intersects(rect)) {
            screen = candidate;
            break;
        }
    }
    // Size comes before position: with the width at most the screen's, right() - width cannot fall
    // below left(), as qBound needs. On a screen at 0, 0 of 1000 by 800, a rectangle at 900, 700
    // of 200 by 200 moves to 800, 600.
    const qreal width = qBound<qreal>(0, rect.width(), screen.width());
    const qreal height = qBound<qreal>(0, rect.height(), screen.height());
    const qreal x = qBound(screen.left(), rect.x(), screen.right() - width);
    const qreal y = qBound(screen.top(), rect.y(), screen.bottom() - height);
    return QRectF(x, y, width, height);
}
