/*
 * Wraps any content widget in a top-level window that sizes itself to it, and offers static
 * helpers to find such a window again and raise it. Callers look for an open one before making
 * another.
 */
#include "Views/Invite/InviteWindow.h"

#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/TopLevelWindow.h"
#include "Widgets/Windows/WindowBackgroundDrag.h"

#include <QShortcut>
#include <QVBoxLayout>

InviteWindow::InviteWindow(const QString &identifier, const QString &title, QWidget *content,
                           bool movableByBackground)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(identifier);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout ties the window to the content's size hint, so the user cannot resize it and it
    // follows the content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
    if (movableByBackground)
        new WindowBackgroundDrag(content);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    centerWindowOnMouseScreen(this);
}

QWidget *InviteWindow::find(const QString &identifier)
{
    return TopLevelWindow::named(identifier);
}

void InviteWindow::bringForward(QWidget *window)
{
    // Showing first matters for a new or hidden window; raising and activating then put it in
    // front and give it the keyboard.
    window->show();
    window->raise();
    window->activateWindow();
}
