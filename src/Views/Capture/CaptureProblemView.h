#pragma once

#include "Models/Capture/CaptureProblem.h"

#include <QWidget>

class GuideButton;

// Shown when the desktop's portal gave no picture for a capture: the logo, what went wrong, what to do
// about it, and "OK" (also Esc). The permission window's look, in a window of its own with at most one open.
class CaptureProblemView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "CaptureProblemView";
    static constexpr int fixedWidth = 300;

    explicit CaptureProblemView(CaptureProblem problem, QWidget *parent = nullptr);

    static QString title(CaptureProblem problem);
    static QString explanation(CaptureProblem problem);

    // Closes an open one first; opens the window centred on the pointer's screen.
    static QWidget *showWindow(CaptureProblem problem);
    static QWidget *findWindow();

    GuideButton *okButton() const { return m_ok; }

private:
    GuideButton *m_ok;
};
