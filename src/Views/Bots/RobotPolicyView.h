#pragma once

#include <QWidget>

class ShakeableWindow;

// The bots' disclaimer: six fixed paragraphs in a scroll view and "I understand", in a floating window of
// its own (492 × 600, kept above others, no minimize, maximize or close button, centred on the pointer's
// screen). The chat page's policy link opens it. A close by the window manager counts as "I understand".
class RobotPolicyView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "RobotPolicyView";
    static constexpr int windowWidth = 492;
    static constexpr int windowHeight = 600;

    explicit RobotPolicyView(QWidget *parent = nullptr);

    // Closes an open disclaimer first, so at most one is open, then opens a new one.
    static void showWindow();
    // The open disclaimer window, or null.
    static ShakeableWindow *findWindow();
    // Closes the open disclaimer window; nothing without one.
    static void closeWindow();

    // The six paragraphs joined by a blank line.
    static QString disclaimerText();
};
