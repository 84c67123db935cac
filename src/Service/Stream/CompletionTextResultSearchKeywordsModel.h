#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace AINetwork::CompletionText {

// A search-keyword record: the "data" of a keyword event.
struct ResultSearchKeywordsModel
{
    std::optional<QString> search_keywords;
    std::optional<QString> chat_model;
    // The search results that go with the answer; each result's members are strings.
    std::optional<QList<QMap<QString, QString>>> search_snippets;

    // None when a member has the wrong type.
    static std::optional<ResultSearchKeywordsModel> fromJson(const QJsonObject &object);

    friend bool operator==(const ResultSearchKeywordsModel &, const ResultSearchKeywordsModel &) = default;
};

} // namespace AINetwork::CompletionText
