#include "Widgets/Windows/WindowSheet.h"

#include "Widgets/Style/AppPalette.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int border = 1;
}

WindowSheet::WindowSheet(QWidget *over)
    : QDialog(over, Qt::Dialog | Qt::FramelessWindowHint)
    , m_covered(over->window())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(border, border, border, border);
    layout->setSpacing(0);
    // With no frame it cannot be moved on its own: it keeps to the window it covers.
    m_covered->installEventFilter(this);
}

void WindowSheet::setContent(QWidget *content)
{
    if (!content)
        return;
    content->setParent(this);
    layout()->addWidget(content);
}

bool WindowSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_covered && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        QRect placed = geometry();
        placed.moveCenter(m_covered->geometry().center());
        move(placed.topLeft());
    }
    return QDialog::eventFilter(watched, event);
}

void WindowSheet::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Read at each paint: a change of look repaints it in the new colour.
    painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-1")), border));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
