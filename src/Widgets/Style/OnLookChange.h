#pragma once

#include <QObject>

#include <functional>

// A change of look reaches the application and its windows as a new application palette, but widgets other
// than windows are not told of it themselves (and a widget with a style sheet gets no palette event at all):
// what a widget works out from the look follows it here.
namespace OnLookChange {
// Style sheets are set again first: setting one polishes the widgets beneath it again, which puts back the
// palettes they had before, so palette colours are set after all style sheets.
enum class Stage { styleSheets, palettes };

// Runs `apply` after every change of the application's palette, as long as `owner` lives.
void follow(QObject *owner, std::function<void()> apply, Stage stage = Stage::palettes);
} // namespace OnLookChange
