#pragma once

#include <QWidget>

// The panel of one shown popover: a frameless window above the anchor's window that never takes focus,
// with a clear background and the content at its natural size. Its identifier (objectName) is the
// popover's id, or the anchor's address in decimal.
//
// A popover is a tool window transient for the anchor's window. A tip is a tool-tip window instead,
// which the window manager leaves alone, so it is on screen within a frame of the pointer arriving; it is
// also marked for the program's own screen captures to leave out (X11 cannot hide a window from other
// programs' captures).
class KSPopContentView : public QWidget
{
    Q_OBJECT
public:
    KSPopContentView(QWidget *anchorWindow, const QString &identifier, QWidget *content, bool isTip);

    QWidget *content() const { return m_content; }

    static bool isExcludedFromCapture(const QWidget *window);

private:
    QWidget *m_content;
};
