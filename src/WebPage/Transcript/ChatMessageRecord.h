#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One message as the chat page shows it. Optional fields that are unset are left out of the JSON
// object (never written as null).
struct ChatMessageRecord
{
    QString id;
    bool fromUser = false; // "role": "user" or "assistant"
    std::optional<QString> content;
    bool isGuide = false;
    std::optional<QString> policy;
    std::optional<QString> policyDes;
    std::optional<QString> searchKeywords;
    bool isProcessing = false;
    bool isLoading = false;
    bool isError = false;
    int errorType = 0;
    std::optional<QString> avatar;      // "<image name>.avatar", answers only
    std::optional<QString> people;      // answers only
    std::optional<QString> promptName;  // questions sent with a prompt
    std::optional<QString> promptImage; // "<icon name>.pticon"
    std::optional<QString> model;
    std::optional<QString> imageUrl;
    std::optional<QString> quoteText;
    bool isAnswer4Image = false; // written only when true
    QString createAt;

    QJsonObject toJson() const;
};
