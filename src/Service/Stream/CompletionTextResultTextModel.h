#pragma once

#include "Service/Stream/CompletionTextResultSearchKeywordsModel.h"
#include "Service/Stream/StreamError.h"

#include <QString>

#include <optional>

namespace AINetwork::CompletionText {

// One chat model's answer during one stream, handed to the caller as a copy after every step.
struct ResultTextModel
{
    QString id;
    QString text;
    // The first conversation id an applied piece carried; later ids do not replace it.
    QString cid;
    // Set when this model's answer finished with a failure.
    std::optional<StreamError> error;
    bool done = false;
    std::optional<QString> message_id;
    std::optional<QString> req_message_id;
    QString chat_model;
    std::optional<ResultSearchKeywordsModel> searchKeywordsModel;
};

} // namespace AINetwork::CompletionText
