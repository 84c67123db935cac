/*
 * Builds the text toolbar's window together with its close menu's panel, and gives the caller a
 * handle to move, fade, show and hide it. The content reports its size by a signal, and the window
 * follows it. The handle only watches the window: if the window goes first, the setters do nothing
 * and the reads give an empty frame or zero alpha.
 */
#include "Views/TextTools/TextBarWindowHandle.h"

#include "Platform/ScreenSpace.h"
#include "Views/TextTools/SelectScreenTextBarView.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"
#include "Views/TextTools/TextBarCloseMenuView.h"
#include "Widgets/Windows/DrawnShape.h"

#include <QVBoxLayout>

TextBarWindowHandle::TextBarWindowHandle(SelectScreenTextBarWindow *window)
    : m_window(window)
{}

TextBarWindowHandle::~TextBarWindowHandle()
{
    // Hiding takes the toolbar off the screen at once, since the deletion itself waits for the
    // event loop.
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
}

QRectF TextBarWindowHandle::frame() const
{
    return m_window ? ScreenSpace::primary().toYUp(QRectF(m_window->geometry())) : QRectF();
}

void TextBarWindowHandle::setFrameOrigin(const QPointF &origin)
{
    if (!m_window)
        return;
    // The origin is the bottom-left corner and move() wants the top-left one, so the window's
    // current height enters the conversion.
    const QRectF qt = ScreenSpace::primary().toQt(QRectF(origin, QSizeF(m_window->size())));
    m_window->move(qt.topLeft().toPoint());
}

qreal TextBarWindowHandle::alphaValue() const
{
    return m_window ? m_window->alphaValue() : 0;
}

void TextBarWindowHandle::setAlphaValue(qreal alpha)
{
    if (m_window)
        m_window->setAlphaValue(alpha);
}

void TextBarWindowHandle::orderFront()
{
    if (m_window)
        m_window->orderFront();
}

void TextBarWindowHandle::close()
{
    // Only hides: the window and its content stay, and orderFront() can show them again until the
    // handle is destroyed.
    if (m_window)
        m_window->hide();
}

std::unique_ptr<TextBarWindowHandle> makeSelectScreenTextBarWindow(AIUser *user,
                                                                   const TextBarContent &content)
{
    // Has no parent to delete it; the handle returned at the end does that.
    auto *window = new SelectScreenTextBarWindow;
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new SelectScreenTextBarView(user, content, window);
    layout->addWidget(view);
    // With the window as context, the connection ends with it and the lambda cannot run on a
    // deleted window.
    QObject::connect(view, &SelectScreenTextBarView::sizeChanged, window,
                     [window](const QSize &size) { window->resizeWindow(size); });
    // The close menu's panel, made hidden with each toolbar and gone with it; the close button shows it.
    auto *menu = new KSPanel(window, nullptr, Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    // TextBarCloseMenuHandle::find() looks the panel up by this very name.
    menu->setObjectName(QLatin1String(SelectScreenTextBarWindow::closeMenuIdentifier));
    menu->setAttribute(Qt::WA_TranslucentBackground);
    DrawnShape::apply(menu);
    menu->setLevel(KSPanel::floatingLevel);
    menu->setOnAllDesktops(true);
    menu->resize(184, 102);
    // Without a menu model the panel still exists under its name, but stays empty at the size
    // above; with one, adjustSize() replaces that size by what the content needs.
    if (content.closeMenu) {
        auto *menuLayout = new QVBoxLayout(menu);
        menuLayout->setContentsMargins(0, 0, 0, 0);
        menuLayout->addWidget(new TextBarCloseMenuView(*content.closeMenu, menu));
        menu->adjustSize();
    }
    return std::make_unique<TextBarWindowHandle>(window);
}
