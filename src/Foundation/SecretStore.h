#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Where secrets (the sign-in token) live: the desktop keyring in the program (src/Platform), memory in
// tests. Calls never wait in place: each answers once through its callback, on the calling thread, within a
// bounded time (a keyring that does not answer makes the call fail).
class SecretStore
{
public:
    using ReadDone = std::function<void(const std::optional<QByteArray> &value)>;
    using WriteDone = std::function<void(bool kept)>;
    using RemoveDone = std::function<void()>;

    virtual ~SecretStore() = default;
    virtual void read(const QString &key, ReadDone done) = 0;
    virtual void write(const QString &key, const QByteArray &value, WriteDone done = {}) = 0;
    virtual void remove(const QString &key, RemoveDone done = {}) = 0;
};
