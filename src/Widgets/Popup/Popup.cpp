#include "Widgets/Popup/Popup.h"

#include "Widgets/Popup/FrameGetter.h"
#include "Widgets/Popup/PopupSheet.h"
#include "Widgets/Popup/TapAction.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {
// The animation of moves the parameters do not choose: a dragged sheet going back to its place.
constexpr int dragReturnMs = 350;
} // namespace

Popup::Popup(QWidget *presenter, const PopupParameters &params, QWidget *content, bool shouldShowContent,
             DismissCallback dismissCallback)
    : QObject(presenter)
    , m_presenter(presenter)
    , m_sheet(new PopupSheet(presenter->parentWidget() ? presenter->parentWidget() : presenter))
    , m_animation(params.animation())
    , m_dismissCallback(std::move(dismissCallback))
    , m_geometry(params.geometry())
    , m_shouldShowContent(shouldShowContent)
    , m_targetOffset(m_geometry.targetOffset(shouldShowContent))
    , m_presenterFrame(new FrameGetter(presenter))
    , m_sheetFrame(new FrameGetter(m_sheet))
    , m_move(new QPropertyAnimation(this, "actualCurrentOffset", this))
    , m_dragReturn(new QPropertyAnimation(this, "lastDragPosition", this))
{
    m_move->setDuration(m_animation.durationMs);
    m_move->setEasingCurve(m_animation.easing);
    m_dragReturn->setDuration(dragReturnMs);
    m_dragReturn->setEasingCurve(QEasingCurve::InOutCubic);

    // Hidden until both frames are known: nothing is drawn over an unmeasured presenter.
    m_sheet->hide();
    m_sheet->raise();
    m_sheet->setContent(content);
    TapAction::attach(m_sheet, params.closeOnTap(), [this] { m_dismissCallback(DismissSource::tapInside); });
    // Seen by the whole application so that the drag works together with the content's own handling of
    // the mouse, on every subview.
    if (m_geometry.dragToDismiss)
        qApp->installEventFilter(this);

    connect(m_presenterFrame, &FrameGetter::frameChanged, this, [this](const QRectF &frame) {
        m_geometry.presenterContentRect = frame;
        m_sheet->fitTo(m_presenter->size());
        layoutChanged();
    });
    connect(m_sheetFrame, &FrameGetter::frameChanged, this, [this](const QRectF &frame) {
        m_geometry.sheetContentRect = frame;
        layoutChanged();
    });
    m_sheet->fitTo(presenter->size());
    // A hidden sheet gets no resize events; it is measured at once all the same.
    m_sheetFrame->layoutHappened();
}

Popup::~Popup()
{
    delete m_sheet;
}

void Popup::setShouldShowContent(bool shouldShowContent)
{
    m_shouldShowContent = shouldShowContent;
    layoutChanged();
}

void Popup::setContent(QWidget *content)
{
    m_sheet->setContent(content);
    m_sheetFrame->layoutHappened();
}

bool Popup::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_sheet || (widget != m_sheet && !m_sheet->isAncestorOf(widget)))
        return false;
    // An event that a subview left to its parents passes here once more; each step below repeats harmlessly.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseMove) {
        if (m_drag.move(mouse->globalPosition())) {
            m_geometry.dragTranslation = m_drag.translation().height();
            place();
        }
    } else if (mouse->button() == Qt::LeftButton) {
        if (type != QEvent::MouseButtonRelease)
            m_drag.press(mouse->globalPosition());
        else if (const auto translation = m_drag.release())
            endDrag(translation->height());
    }
    return false;
}

void Popup::setActualCurrentOffset(QPointF offset)
{
    m_actualCurrentOffset = offset;
    place();
}

void Popup::setLastDragPosition(qreal position)
{
    m_geometry.lastDragPosition = position;
    place();
}

void Popup::layoutChanged()
{
    const QPointF target = m_geometry.targetOffset(m_shouldShowContent);
    if (target != m_targetOffset) {
        m_targetOffset = target;
        moveTo(target);
    }
    place();
}

void Popup::moveTo(QPointF target)
{
    m_move->stop();
    if (!m_shouldShowContent && target == m_geometry.offscreenOffset()) {
        setActualCurrentOffset(target);
        return;
    }
    m_move->setStartValue(m_actualCurrentOffset);
    m_move->setEndValue(target);
    m_move->start();
}

void Popup::place()
{
    if (!m_presenter || !m_sheet)
        return;
    const bool measured = m_geometry.drawsSheet() && !m_geometry.sheetContentRect.isEmpty();
    const QPointF origin = m_sheet->parentWidget() == m_presenter ? QPointF() : QPointF(m_presenter->pos());
    m_sheet->move((origin + m_actualCurrentOffset + QPointF(0, m_geometry.dragShift())).toPoint());
    m_sheet->setVisible(measured);
}

void Popup::endDrag(qreal translation)
{
    // The sheet stays where the pointer left it and then goes back to its place.
    const qreal shift = m_geometry.dragShift();
    m_geometry.dragTranslation = 0;
    m_dragReturn->stop();
    m_dragReturn->setStartValue(shift);
    m_dragReturn->setEndValue(0.0);
    setLastDragPosition(shift);
    m_dragReturn->start();
    if (m_geometry.dragDismisses(translation))
        m_dismissCallback(DismissSource::drag);
}
