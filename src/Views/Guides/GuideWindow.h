#pragma once

#include "Widgets/Windows/DraggableViewAppKit.h"

class QVBoxLayout;

// The window a guide lives in: found again among the program's windows by its identifier (its object name),
// carrying only a close button in the window manager's title bar (no minimise or maximise), kept above other
// windows unless told otherwise, on the named background colour, moved by dragging its background, and as
// large as its content; when the content changes width while shown, the window keeps its centre. Closing it
// deletes it.
class GuideWindow : public DraggableViewAppKit
{
    Q_OBJECT
public:
    // `background` is a named colour. `titleBar`: room at the top for the design's toolbar, under which the
    // content starts.
    GuideWindow(const QString &identifier, const QString &background, QWidget *content, bool titleBar = true);

    // The first visible window of the program with this identifier, or null.
    static QWidget *find(const QString &identifier);

    // Before it shows: whether the window stays above other windows (the default) or at the normal level.
    void setKeptAbove(bool above);

    // Shows a window in front with the keyboard.
    static void makeKeyAndOrderFront(QWidget *window);
    // Titles the window (the title is the window manager's to show), sizes it to its content, centres it on
    // the pointer's screen and shows it in front with the keyboard.
    void showOnPointerScreen(const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_layout;
};
