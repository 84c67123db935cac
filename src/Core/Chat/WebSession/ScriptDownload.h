#pragma once

#include "Core/Chat/WebSession/WebSessionAddressPolicy.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// One page script fetched and checked before anything keeps it: allowed addresses only (the policy and
// the script hosts, every redirect judged again), TLS errors never ignored, a 2xx reply, at most 1 MiB,
// UTF-8, not an HTML page. Sends no cookie and takes none. Lives on the thread of `network`.
class ScriptDownload : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QByteArray body;
        QString error; // empty: the body is a script to keep
    };

    static constexpr qint64 maxBytes = 1024 * 1024;
    static constexpr int maxRedirects = 5;
    static constexpr int timeoutMs = 30000;

    struct Rules
    {
        WebSessionAddressPolicy policy;
        QStringList hosts; // the script hosts; lower case
        bool allows(const QUrl &url) const;
    };

    // Starts the download; `done` is called once, on the thread of `network`.
    static void start(QNetworkAccessManager &network, const QUrl &url, const Rules &rules,
                      std::function<void(const Result &)> done);

private:
    ScriptDownload(QNetworkAccessManager &network, Rules rules, std::function<void(const Result &)> done);
    void get(const QUrl &url);
    void onReadyRead();
    void onFinished();
    void finish(const QString &error);

    QNetworkAccessManager &m_network;
    Rules m_rules;
    std::function<void(const Result &)> m_done;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    int m_redirects = 0;
};
