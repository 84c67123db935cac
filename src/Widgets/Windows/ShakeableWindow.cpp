/*
 * Builds a fixed-size window around one content widget and animates that widget's position inside
 * it. A guard, when set, can stop a close before the base class sees the event.
 */
#include "Widgets/Windows/ShakeableWindow.h"

#include "Widgets/Style/ThemedStyleSheet.h"

#include <QCloseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

ShakeableWindow::ShakeableWindow(const QString &identifier, const QString &background, QWidget *content)
    : DraggableViewAppKit(nullptr)
    , m_content(content)
    , m_shake(new QPropertyAnimation(content, "pos", this))
{
    setObjectName(identifier);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QStringLiteral("ShakeableWindow { background: @%1; }").arg(background));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);

    m_shake->setDuration(600);
    const QList<QPair<qreal, int>> frames{{0.0, 0},  {0.1, 10}, {0.2, -10}, {0.3, 10},
                                          {0.4, -5}, {0.5, 5},  {0.6, -5},  {1.0, 0}};
    // These are absolute positions, so the shake relies on the zero margins that put the content
    // at (0, 0).
    for (const auto &[at, x] : frames)
        m_shake->setKeyValueAt(at, QPoint(x, 0));
}

void ShakeableWindow::shake()
{
    // Starting a running animation does nothing, so it is stopped first.
    m_shake->stop();
    m_shake->start();
}

void ShakeableWindow::closeEvent(QCloseEvent *event)
{
    if (m_closeGuard && !m_closeGuard()) {
        // An ignored close event leaves the window open, so WA_DeleteOnClose does not act.
        event->ignore();
        return;
    }
    DraggableViewAppKit::closeEvent(event);
}
