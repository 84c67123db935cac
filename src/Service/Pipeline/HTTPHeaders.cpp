#include "Service/Pipeline/HTTPHeaders.h"

HTTPHeaders::HTTPHeaders(std::initializer_list<Header> headers)
{
    for (const Header &header : headers)
        add(header.first, header.second);
}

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

void HTTPHeaders::applyTo(QNetworkRequest &request) const
{
    for (const Header &header : m_headers)
        request.setRawHeader(header.first.toUtf8(), header.second.toUtf8());
}
