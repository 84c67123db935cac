/*
 * Keeps a header list in which a name occurs once, whatever its letter case, and copies it onto a
 * network request. Additions go through add(), which keeps names unique, so value() can stop at
 * its first match.
 */
#include "Service/Pipeline/HTTPHeaders.h"

#include "Service/NetworkLog.h"

#include <algorithm>

HTTPHeaders::HTTPHeaders(std::initializer_list<Header> headers)
{
    for (const Header &header : headers)
        add(header.first, header.second);
}

// A replacement takes the new spelling too: adding "accept" over "Accept" keeps the position but
// changes the stored name.
void HTTPHeaders::add(const QString &name, const QString &value)
{
    for (Header &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header = {name, value};
            return;
        }
    }
    m_headers.append({name, value});
}

void HTTPHeaders::remove(const QString &name)
{
    m_headers.removeIf(
        [&](const Header &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

std::optional<QString> HTTPHeaders::value(const QString &name) const
{
    for (const Header &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return std::nullopt;
}

QStringList HTTPHeaders::names() const
{
    QStringList result;
    for (const Header &header : m_headers)
        result.append(header.first);
    return result;
}

// Accepts 0x20 to 0x7e, so a tab is refused as well as a line break; an empty text passes.
bool HTTPHeaders::isSafeValue(const QString &value)
{
    return std::all_of(value.cbegin(), value.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// Names are held to the same character rule as values. A refused header is skipped and the others
// are still set. Percent-encoding keeps a bad name on one log line: a line break in it shows as
// %0A.
void HTTPHeaders::applyTo(QNetworkRequest &request) const
{
    for (const Header &header : m_headers) {
        if (!isSafeValue(header.first) || !isSafeValue(header.second)) {
            // The value may be a secret: only the name is logged.
            qCWarning(lcNetwork).noquote() << "header left out, not printable ASCII:"
                                           << QString::fromLatin1(header.first.toUtf8().toPercentEncoding());
            continue;
        }
        request.setRawHeader(header.first.toUtf8(), header.second.toUtf8());
    }
}
