#pragma once

#include <QWidget>

// The invitation windows' frame: titled, closable, neither minimised nor maximised, as large as its content,
// found again by its identifier (the object name); Esc closes it and closing deletes it.
class InviteWindow : public QWidget
{
    Q_OBJECT
public:
    // `movableByBackground`: a drag on the content's background moves the window.
    InviteWindow(const QString &identifier, const QString &title, QWidget *content, bool movableByBackground);

    // The open window with this identifier, or none.
    static QWidget *find(const QString &identifier);
    // Brings the window forward and gives it the keyboard.
    static void bringForward(QWidget *window);
};
