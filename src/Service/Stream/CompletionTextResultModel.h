#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace AINetwork::CompletionText {

// One answer piece: the "data" of an ordinary stream event. Every member is optional.
struct ResultModel
{
    std::optional<QString> text;
    std::optional<QString> cid;
    std::optional<QString> message_id;
    std::optional<QString> req_message_id;
    std::optional<QString> chat_model;
    std::optional<bool> done;
    std::optional<int> code;
    std::optional<QString> msg;
    std::optional<QString> search_keywords;
    std::optional<QString> mode;

    // None when a member has the wrong type.
    static std::optional<ResultModel> fromJson(const QJsonObject &object);
};

} // namespace AINetwork::CompletionText
