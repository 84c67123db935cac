#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// The language a translate prompt in a chat translates into, stored with the question.
namespace ChatPromptLanguage {
// "ChatPrompt.translateLanguageCode" in the standard settings.
QString settingsKey();
// The stored code's English name ("English" when none is stored or the code is unknown); for "auto", the
// request's own language, "English" when it has none.
QString promptLanguage(const SettingsStore &defaults, const std::optional<QString> &translateLang);
} // namespace ChatPromptLanguage
