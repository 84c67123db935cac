/*
 * Turns the data object of one stream event into a typed answer piece, all or nothing: the members
 * are read into a local piece, which is returned only if every read succeeded.
 */
#include "Service/Stream/CompletionTextResultModel.h"

#include "Service/Stream/StreamJson.h"

namespace AINetwork::CompletionText {

std::optional<ResultModel> ResultModel::fromJson(const QJsonObject &object)
{
    using StreamJson::readOptional;
    ResultModel piece;
    // The chain stops at the first member that fails, so the later ones are not read. A new member
    // must join it, or its type errors would not reject the piece.
    const bool ok = readOptional(object, QStringLiteral("text"), piece.text) &&
                    readOptional(object, QStringLiteral("cid"), piece.cid) &&
                    readOptional(object, QStringLiteral("message_id"), piece.message_id) &&
                    readOptional(object, QStringLiteral("req_message_id"), piece.req_message_id) &&
                    readOptional(object, QStringLiteral("chat_model"), piece.chat_model) &&
                    readOptional(object, QStringLiteral("done"), piece.done) &&
                    readOptional(object, QStringLiteral("code"), piece.code) &&
                    readOptional(object, QStringLiteral("msg"), piece.msg) &&
                    readOptional(object, QStringLiteral("search_keywords"), piece.search_keywords) &&
                    readOptional(object, QStringLiteral("mode"), piece.mode);
    if (!ok)
        return std::nullopt;
    return piece;
}

} // namespace AINetwork::CompletionText
