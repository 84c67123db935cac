/*
 * Looks backwards from the caret for the nearest flag and cuts out the keyword behind it.
 */
#include "Models/Chat/InputKeywords.h"

namespace {
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}
} // namespace

std::optional<InputKeywords> InputKeywords::keywordAtCaret(const QString &flag, const QString &text,
                                                           qsizetype editingIndex)
{
    if (editingIndex < 0 || flag.isEmpty())
        return std::nullopt;
    const QStringView prefix = QStringView(text).left(editingIndex);
    const qsizetype at = prefix.lastIndexOf(flag);
    if (at < 0)
        return std::nullopt;
    if (at > 0 && isAsciiLetterOrDigit(prefix.at(at - 1)))
        return std::nullopt;

    InputKeywords keywords;
    keywords.flag = flag;
    keywords.flagRange = {at, flag.size()};
    const qsizetype flagEnd = keywords.flagRange.end();
    // In "hi @bo" with the caret at 6, the flag is at 3, the keyword is "bo" and the joined range
    // is {3, 3}. With the caret at 4 the prefix ends with the flag, so both optionals stay empty.
    if (flagEnd < prefix.size()) {
        keywords.Keywords = prefix.mid(flagEnd).toString();
        keywords.flagKeywordsRange = Range{at, prefix.size() - at};
    }
    return keywords;
}
