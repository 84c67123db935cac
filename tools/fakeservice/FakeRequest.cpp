/*
 * Turns the raw bytes of a received request into the forms that route handlers and the request log
 * use: a JSON object, multipart parts, or a log entry. Nothing is cached, so each call parses the
 * body or headers again, and the request itself is never changed.
 */
#include "FakeRequest.h"

#include <QJsonDocument>
#include <QRegularExpression>

QJsonObject FakeRequest::jsonBody() const
{
    return QJsonDocument::fromJson(body).object();
}

QJsonObject FakeRequest::toLogEntry() const
{
    QJsonObject queryObject;
    // A name given twice keeps its last value: "a=1&a=2" is logged as a = "2".
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        queryObject.insert(item.first, item.second);
    QJsonObject headerObject;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        headerObject.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    return QJsonObject{{QStringLiteral("method"), method},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("query"), queryObject},
                       {QStringLiteral("headers"), headerObject},
                       {QStringLiteral("body"), QString::fromUtf8(body)}};
}

QList<FakeFormPart> FakeRequest::formParts() const
{
    const QByteArray contentType = header(QByteArrayLiteral("Content-Type"));
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return {};
    // Skips the nine characters of "boundary="; a quoted value is then reduced to the text between
    // its quotes.
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    QList<FakeFormPart> parts;
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        // Two dashes right after the delimiter mark the end of the whole body.
        if (body.mid(from, 2) == "--")
            break;
        // The line break before a delimiter belongs to the delimiter, not to the part's content. A
        // part with no delimiter after it is dropped.
        const qsizetype next = body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(from + 2, next - from - 2);
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        FakeFormPart part;
        for (const QByteArray &line : chunk.left(headEnd).split('\n')) {
            const QString text = QString::fromUtf8(line.trimmed());
            if (text.startsWith(QLatin1String("Content-Disposition:"), Qt::CaseInsensitive)) {
                // The word boundary keeps this from matching the "name=" inside "filename=".
                static const QRegularExpression name(QStringLiteral("\\bname=\"([^\"]*)\""));
                static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
                part.name = name.match(text).captured(1);
                part.fileName = file.match(text).captured(1);
            } else if (text.startsWith(QLatin1String("Content-Type:"), Qt::CaseInsensitive)) {
                part.type = line.mid(line.indexOf(':') + 1).trimmed();
            }
        }
        // The four bytes of the blank line separate the part's headers from its content.
        part.body = chunk.mid(headEnd + 4);
        parts.append(part);
        // Steps over the line break, so the loop again starts on a delimiter.
        from = next + 2;
    }
    return parts;
}

QString FakeRequest::ownAddress() const
{
    return QStringLiteral("http://") + QString::fromLatin1(header(QByteArrayLiteral("Host")));
}
