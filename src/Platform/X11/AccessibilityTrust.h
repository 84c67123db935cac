#pragma once

// Whether the text tools can work: an X11 session whose server offers XTest (to post keys) and XInput2
// (to watch the mouse and keys). Wayland and other platforms are not trusted.
namespace AccessibilityTrust {
bool isTrusted();
}
