/*
 * Picks the language name a translate prompt uses from the stored code, with English as the
 * fallback.
 */
#include "Core/Chat/ChatPromptLanguage.h"

#include "Foundation/Settings/SettingsStore.h"
#include "Core/QuickAsk/LanguageCode.h"

namespace ChatPromptLanguage {

QString settingsKey()
{
    return QStringLiteral("ChatPrompt.translateLanguageCode");
}

QString promptLanguage(const SettingsStore &defaults, const std::optional<QString> &translateLang)
{
    const QString english = QStringLiteral("English");
    const std::optional<QString> stored = defaults.stringValue(settingsKey());
    const auto code = stored ? LanguageCode::fromRawValue(*stored) : std::nullopt;
    if (!code)
        return english;
    // Only "auto" looks at the request: with translateLang "French" the result is "French", while
    // a fixed code ignores translateLang.
    if (*code == LanguageCode::Code::Auto)
        return translateLang.value_or(english);
    return code->englishName();
}

} // namespace ChatPromptLanguage
