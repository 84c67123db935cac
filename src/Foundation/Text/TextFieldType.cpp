/*
 * Chooses a sign-in field's placeholder and filters what is typed into it. Phone and code fields
 * pass through the integer check, and the other kinds take the text as it is. An answer of none
 * means refusal, which is different from an empty string.
 */
#include "Foundation/Text/TextFieldType.h"

#include "Foundation/Text/PerceivedCharacters.h"

namespace {
// One integer, optionally signed, with nothing but blanks around it.
bool isInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    if (at < trimmed.size() && (trimmed.at(at) == QLatin1Char('+') || trimmed.at(at) == QLatin1Char('-')))
        ++at;
    // Blanks alone or a sign alone are no integer.
    if (at == trimmed.size())
        return false;
    for (; at < trimmed.size(); ++at) {
        const char16_t c = trimmed.at(at).unicode();
        // Only ASCII digits count. No number is computed, so a long phone number cannot overflow.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
} // namespace

std::optional<QString> TextFieldTypes::placeholder(TextFieldType type)
{
    switch (type) {
    case TextFieldType::phone:
        return tr("Enter phone number");
    case TextFieldType::imageCode:
        return tr("Robot verification");
    case TextFieldType::simpleImageCode:
        return tr("Enter");
    case TextFieldType::phoneCode:
    case TextFieldType::normal:
        break;
    }
    return std::nullopt;
}

std::optional<QString> TextFieldTypes::accepted(TextFieldType type, const QString &text)
{
    if (type != TextFieldType::phone && type != TextFieldType::phoneCode)
        return text;
    // Empty text is no integer but must pass, or the user could not clear the field.
    if (!isInteger(text))
        return text.isEmpty() ? std::optional<QString>(QString()) : std::nullopt;
    // Typing "2" after "1" gives "12", of which "1" stays.
    if (type == TextFieldType::phoneCode && PerceivedCharacters::count(text) >= 2)
        return PerceivedCharacters::left(text, 1);
    return text;
}
