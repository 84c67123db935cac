#pragma once

// Plugs the prompt library into the chat input: the prompt picker that "/" opens, and the prompt and
// mention buttons of the input's control row.
namespace PromptPickerSeams {
void install();
} // namespace PromptPickerSeams
