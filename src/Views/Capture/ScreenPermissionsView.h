#pragma once

#include "Models/Capture/ScreenPermissionsModel.h"

#include <QWidget>

class AppContext;
class GuideButton;

// Shown when the screen cannot be read for a capture: the logo, "Permission Required", where to allow it,
// "Open System Perferences" and "Cancel" (also Esc). 300 points wide, in a window of its own with at most one open.
class ScreenPermissionsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "ScreenPermissionsView";
    static constexpr int fixedWidth = 300;

    // The buttons close the window the view sits in.
    explicit ScreenPermissionsView(AppContext &context, QWidget *parent = nullptr);

    // Closes an open one first; opens the window centred on the pointer's screen.
    static QWidget *showWindow(AppContext &context);
    static QWidget *findWindow();

    GuideButton *openButton() const { return m_open; }
    GuideButton *cancelButton() const { return m_cancel; }

private:
    ScreenPermissionsModel m_model;
    GuideButton *m_open;
    GuideButton *m_cancel;
};
