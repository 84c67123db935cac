#pragma once

#include <QString>

#include <optional>

class AIPrompt;

// How a stored prompt is shown: its title, whether it is one of the service's presets, and the icon of a
// built-in prompt.
namespace PromptDisplay {

// The display name when it is not empty, else the name, through the program's translations.
QString localizedName(const AIPrompt &prompt);
// A non-empty key that does not start with "custom" (the user's own prompts do).
bool isPreset(const AIPrompt &prompt);
// The icon asset of a built-in prompt ("format_icon", "translate_icon", ...); none for other prompts.
std::optional<QString> toolIconName(const AIPrompt &prompt);

} // namespace PromptDisplay
