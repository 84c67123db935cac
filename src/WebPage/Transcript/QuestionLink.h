#pragma once

#include <QString>

#include <optional>

// A link in a message that asks a question when clicked: the question-link prefix followed by the
// question's UTF-8 text in standard Base64.
namespace QuestionLink {

// The longest question a link may carry.
inline constexpr int maxQuestionLength = 6000;

QString make(const QString &prefix, const QString &question);
// The question a clicked link asks; none when the link does not start with `prefix`. A payload that is
// not strict Base64 of UTF-8 text of at most maxQuestionLength characters is itself the question.
std::optional<QString> question(const QString &prefix, const QString &link);

} // namespace QuestionLink
