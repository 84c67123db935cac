/*
 * Provides the frame shared by the guides: window flags, background, an optional toolbar row and
 * the content below it. The layout ties the window's size to the content, and resizeEvent makes up
 * for the sideways growth that follows. Windows are found by object name, so each identifier
 * should belong to one kind of window.
 */
#include "Views/Guides/GuideWindow.h"

#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/ASTitleBar.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// Room at the top, where the design's windows keep their buttons under a transparent title bar.
constexpr int titleBarHeight = 28;
} // namespace

GuideWindow::GuideWindow(const QString &identifier, const QString &background, QWidget *content,
                         bool titleBar)
    : DraggableViewAppKit(nullptr)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(identifier);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QStringLiteral("GuideWindow { background: @%1; }").arg(background));

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Holds the window at its layout's size hint, so the user cannot resize it and a change in the
    // content resizes it at once.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    if (titleBar) {
        QFont titleFont;
        titleFont.setPixelSize(17);
        titleFont.setBold(true);
        auto *toolbar = new ASTitleBar(QString(), titleFont);
        toolbar->setFixedHeight(titleBarHeight);
        m_layout->addWidget(toolbar);
    }
    m_layout->addWidget(content);
}

QWidget *GuideWindow::find(const QString &identifier)
{
    return TopLevelWindow::named(identifier, TopLevelWindow::Shown::visible);
}

void GuideWindow::makeKeyAndOrderFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void GuideWindow::setKeptAbove(bool above)
{
    // Changing window flags hides a window that is already showing, hence the rule to call this
    // before it shows.
    setWindowFlag(Qt::WindowStaysOnTopHint, above);
}

void GuideWindow::showOnPointerScreen(const QString &title)
{
    setWindowTitle(title);
    // The size has to be settled before centring, which depends on it.
    adjustSize();
    centerWindowOnMouseScreen(this);
    makeKeyAndOrderFront(this);
}

void GuideWindow::resizeEvent(QResizeEvent *event)
{
    DraggableViewAppKit::resizeEvent(event);
    // The layout grows the window to the right: it moves back by half the change to stay centred.
    const int change = event->size().width() - event->oldSize().width();
    // Growing from 400 to 500 moves the window 50 to the left; shrinking back moves it 50 to the
    // right. Resizes before it is visible are skipped, as the window is placed afterwards. Height
    // is not made up for, so the top edge stays put.
    if (isVisible() && event->oldSize().isValid() && change != 0)
        move(pos() - QPoint(change / 2, 0));
}
