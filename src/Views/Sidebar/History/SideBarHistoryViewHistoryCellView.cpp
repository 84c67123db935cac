/*
 * Lays out and runs one row of the history: name and time on the first line, preview and button
 * panel on the second. A property change of the conversation re-reads name and time, while the
 * preview keeps its first text. Hover and keyboard focus both lead to showPanel and a repaint, so
 * the buttons and the highlight follow the same condition. A left click completed inside the row,
 * or a plain Return, Enter or Space, emits opened; the panel's choices go straight to the
 * callback.
 */
#include "Views/Sidebar/History/SideBarHistoryViewHistoryCellView.h"

#include "Foundation/RelativeDateFormatter.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Models/Sidebar/SideBarHistoryModel.h"
#include "Views/Sidebar/History/SideBarHistoryViewClosePanel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal rowRadius = 12;
constexpr int dividerInset = 22;
} // namespace

SideBarHistoryView::HistoryCellView::HistoryCellView(AIDataChatSession *session,
                                                     std::function<void(UserOper)> callback, bool firstRow,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_firstRow(firstRow)
    , m_name(new ElidedLabel(14, QStringLiteral("mac-text-header")))
    , m_time(new ElidedLabel(12, QStringLiteral("mac-text-subtitle")))
    , m_preview(new ElidedLabel(12, QStringLiteral("mac-text-subtitle")))
    , m_panel(new ClosePanel(std::move(callback)))
{
    setObjectName(QStringLiteral("HistoryCellView"));
    setFocusPolicy(Qt::TabFocus);
    // Must agree with heightAt, from which the list takes its heights: 66 for the first row, 67
    // for the others.
    setFixedHeight(firstRow ? rowHeight : rowHeight + dividerHeight);
    m_name->setObjectName(QStringLiteral("sessionName"));
    m_name->setFixedHeight(18);
    m_time->setObjectName(QStringLiteral("sessionTime"));
    // The time keeps its full width, and the name, which has the stretch, gives way and is elided.
    m_time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_preview->setObjectName(QStringLiteral("sessionPreview"));
    m_preview->setFixedHeight(20);

    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(m_name, 1);
    first->addWidget(m_time);
    auto *second = new QHBoxLayout;
    second->setSpacing(0);
    second->addWidget(m_preview, 1);
    // Keeps the preview well clear of the buttons, which take up their place even while invisible.
    second->addSpacing(60);
    second->addWidget(m_panel);
    auto *column = new QVBoxLayout(this);
    // 12 above, 18 for the name, 4 between, 20 for the preview and 12 below make the 66 points.
    // With a divider the top margin is 13, so the content sits the same in either kind of row.
    column->setContentsMargins(12, 12 + (firstRow ? 0 : dividerHeight), 12, 12);
    column->setSpacing(4);
    column->addLayout(first);
    column->addLayout(second);

    // The preview is read once, when the row comes on screen.
    if (m_session) {
        m_preview->setText(SideBarHistoryModel::latestMessage(m_session));
        connect(m_session, &ManagedObject::propertyChanged, this, &HistoryCellView::refresh);
    }
    refresh();
    showPanel();
}

QString SideBarHistoryView::HistoryCellView::nameText() const
{
    return m_name->text();
}

QString SideBarHistoryView::HistoryCellView::timeText() const
{
    return m_time->text();
}

QString SideBarHistoryView::HistoryCellView::latestMsg() const
{
    return m_preview->text();
}

QRect SideBarHistoryView::HistoryCellView::rowRect() const
{
    return rect().adjusted(0, m_firstRow ? 0 : dividerHeight, 0, 0);
}

void SideBarHistoryView::HistoryCellView::refresh()
{
    // Once the conversation is deleted the labels keep their last text.
    if (!m_session)
        return;
    m_name->setText(SideBarHistoryModel::displayName(m_session));
    m_time->setText(RelativeDateFormatter::shared().string(m_session->modifyTime()));
}

void SideBarHistoryView::HistoryCellView::setHover(bool hover)
{
    if (hover == m_isHover)
        return;
    m_isHover = hover;
    showPanel();
    update();
}

void SideBarHistoryView::HistoryCellView::showPanel()
{
    // Keyboard users reach the buttons too: they show while the row has the focus (the panel also shows
    // while one of its buttons has it).
    m_panel->setShown(m_isHover || hasFocus());
}

void SideBarHistoryView::HistoryCellView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_firstRow) {
        // A half-point line centred on 0.25 covers 0 to 0.5 and so stays inside the divider's
        // strip, above the highlight.
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-bg-popup-3")), 0.5));
        painter.drawLine(QPointF(dividerInset, 0.25), QPointF(width() - dividerInset, 0.25));
    }
    // The same condition as in showPanel; change both together or the buttons will show on a row
    // without its highlight.
    if (m_isHover || hasFocus()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rowRect()), rowRadius, rowRadius);
        painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-popup-3")));
    }
}

void SideBarHistoryView::HistoryCellView::enterEvent(QEnterEvent *event)
{
    setHover(true);
    QWidget::enterEvent(event);
}

void SideBarHistoryView::HistoryCellView::leaveEvent(QEvent *event)
{
    setHover(false);
    QWidget::leaveEvent(event);
}

void SideBarHistoryView::HistoryCellView::mousePressEvent(QMouseEvent *event)
{
    // Notes whether the left button went down on the row itself. Presses on the edit and delete
    // buttons are taken by them and do not open the conversation.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SideBarHistoryView::HistoryCellView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release arrives here even when the pointer has left the row, so its position is checked:
    // dragging off the row cancels the click.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, because opening a conversation asks the host to hide the whole
    // history.
    m_pressed = false;
    if (click)
        Q_EMIT opened();
}

void SideBarHistoryView::HistoryCellView::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries the keypad modifier, which is masked out so that it counts
    // as plain. Ctrl+Return stays modified and goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        Q_EMIT opened();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SideBarHistoryView::HistoryCellView::focusInEvent(QFocusEvent *event)
{
    // The widget's focus state has already changed here, so showPanel reads the new one.
    showPanel();
    update();
    QWidget::focusInEvent(event);
}

void SideBarHistoryView::HistoryCellView::focusOutEvent(QFocusEvent *event)
{
    showPanel();
    update();
    QWidget::focusOutEvent(event);
}
