#pragma once

#include <QWidget>

// The panel of one shown popover: a frameless tool window above the anchor's window that never takes
// focus, with a clear background and the content at its natural size. Its identifier (objectName) is
// the popover's id, or the anchor's address in decimal.
class KSPopContentView : public QWidget
{
    Q_OBJECT
public:
    KSPopContentView(QWidget *anchorWindow, const QString &identifier, QWidget *content);

    QWidget *content() const { return m_content; }

    // Marks a panel that screen captures of this program leave out (X11 cannot hide a window from
    // other programs' captures).
    void setExcludedFromCapture(bool excluded);
    static bool isExcludedFromCapture(const QWidget *window);

private:
    QWidget *m_content;
};
