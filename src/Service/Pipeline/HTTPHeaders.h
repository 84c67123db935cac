#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// An ordered list of HTTP headers. add() replaces a header whose name matches regardless of letter case,
// in place, and appends any other. applyTo() leaves out a value that is not safe to send.
class HTTPHeaders
{
public:
    using Header = QPair<QString, QString>;

    HTTPHeaders() = default;
    HTTPHeaders(std::initializer_list<Header> headers);

    void add(const QString &name, const QString &value);
    void remove(const QString &name);
    std::optional<QString> value(const QString &name) const;
    QStringList names() const;
    const QList<Header> &list() const { return m_headers; }

    void applyTo(QNetworkRequest &request) const;

    // Printable ASCII only: a line break would end the header and begin another one of the sender's
    // choosing, and the network layer sends a value as it is. Texts from a reply that become header values
    // (the sign-in token) are checked with this where the reply is read.
    static bool isSafeValue(const QString &value);

    bool operator==(const HTTPHeaders &other) const = default;

private:
    QList<Header> m_headers;
};
