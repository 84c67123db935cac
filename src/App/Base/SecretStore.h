#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where secrets (the sign-in token) live: the desktop keyring in the program (src/Platform), memory in
// tests. Calls return within a bounded time; a keyring that does not answer makes them fail.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    virtual std::optional<QByteArray> read(const QString &key) = 0;
    virtual bool write(const QString &key, const QByteArray &value) = 0;
    virtual void remove(const QString &key) = 0;
};
