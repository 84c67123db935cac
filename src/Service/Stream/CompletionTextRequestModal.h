#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace AINetwork::CompletionText {

// The body of "v1/completion/text". Optional members are left out of the JSON when unset (never null);
// `type` is never sent. `tzName`, `appVersion` and `type` are fixed when the model is made.
class RequestModal
{
public:
    RequestModal();

    QString prompt;
    bool stream = true;
    std::optional<QString> system;
    QString appName;
    std::optional<QString> cid;
    std::optional<QString> eid;
    std::optional<QString> model;
    std::optional<QStringList> chatModels;
    std::optional<bool> search;
    std::optional<bool> filter_search_history;
    std::optional<QString> re_answer_by_mid;
    std::optional<bool> auto_search;
    QString from;
    QString promptKey;
    std::optional<QString> imageId;
    std::optional<bool> forceOcr;

    QString tzName() const { return m_tzName; }
    QString appVersion() const { return m_appVersion; }
    QString type() const { return QStringLiteral("chat"); }

    QJsonObject toJson() const;

private:
    QString m_tzName;
    QString m_appVersion;
};

} // namespace AINetwork::CompletionText
