/*
 * Shows one image, scaled to fit, in a small window that stays on top. showWindow reuses an open
 * window by replacing its content, or else builds a new one. The view asks a provider for the
 * image, stays blank until the callback stores it, and then repaints. Its ideal size first acts as
 * its minimum size, which a timer started by the first show later halves.
 */
#include "Views/Chat/Image/ImageQuickView.h"

#include "WebPage/Transcript/KSQuoteDisplayProvider.h"
#include "Widgets/Style/NamedColor.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

ImageQuickView::ImageQuickView(const QString &url, std::optional<qreal> idealWidth,
                               std::optional<qreal> idealHeight, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_idealWidth(idealWidth)
    , m_idealHeight(idealHeight)
{
    setObjectName(QStringLiteral("imageQuickContent"));
    applyMinimumSize();
    KSQuoteDisplayProvider(url).image(this, [this](const QImage &image) {
        m_image = image;
        update();
    });
}

void ImageQuickView::applyMinimumSize()
{
    // Without an ideal side the minimum is 0, which leaves that side free.
    setMinimumSize(m_idealWidth ? qRound(*m_idealWidth) : 0, m_idealHeight ? qRound(*m_idealHeight) : 0);
}

void ImageQuickView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_halved)
        return;
    // Set before the timer fires, so hiding and showing the view again does not halve a second
    // time.
    m_halved = true;
    // Opened at the ideal size; from then on the user may make it as small as half of that.
    QTimer::singleShot(halveMinimumAfterMs, this, [this] {
        // The stored ideal itself is halved, as applyMinimumSize reads it: 800 by 600 gives a
        // minimum of 400 by 300.
        if (m_idealWidth)
            *m_idealWidth /= 2;
        if (m_idealHeight)
            *m_idealHeight /= 2;
        applyMinimumSize();
    });
}

void ImageQuickView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400 by 200 image in a 300 by 300 view becomes 300 by 150, drawn at x = 0 and y = 75.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter.drawImage(target, m_image);
}

void ImageQuickView::mousePressEvent(QMouseEvent *event)
{
    // The window moves by dragging anywhere on it.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

QWidget *ImageQuickView::findImageQuickWindow()
{
    return TopLevelWindow::find(
        [](const QString &name) { return name.startsWith(QLatin1String(windowIdentifier)); });
}

QWidget *ImageQuickView::showWindow(const QString &url, std::optional<qreal> idealWidth,
                                    std::optional<qreal> idealHeight)
{
    auto *content = new ImageQuickView(url, idealWidth, idealHeight);
    if (QWidget *window = findImageQuickWindow()) {
        QLayout *layout = window->layout();
        // takeAt hands over the item but leaves its widget a child of the window, so both are
        // deleted, the widget first, while the item can still name it.
        while (QLayoutItem *item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout->addWidget(content);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }

    auto *window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    window->setObjectName(QLatin1String(windowIdentifier));
    window->setWindowTitle(QCoreApplication::translate("ImageQuickView", "Image"));
    // The window has no parent to delete it, so closing it has to.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAutoFillBackground(true);
    NamedColor::setRole(window, QPalette::Window, QStringLiteral("mac-bg-4"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->adjustSize();
    // adjustSize holds a top-level window to two thirds of the screen; this resize brings back the
    // full ideal size.
    window->resize(window->minimumSizeHint().expandedTo(window->sizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
