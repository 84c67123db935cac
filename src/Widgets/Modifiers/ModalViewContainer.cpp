#include "Widgets/Modifiers/ModalViewContainer.h"

#include "Widgets/Modifiers/ModalMaskView.h"
#include "Widgets/Modifiers/RoundedTopClipEffect.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/EaseInOut.h"

#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QVariantAnimation>

namespace {
constexpr qreal sheetShare = 0.7;
} // namespace

ModalViewContainer::ModalViewContainer(QWidget *covered, bool isPresented, Qt::Alignment alignment,
                                       const QColor &maskColor, ContentBuilder contentUI, bool showMask)
    : QWidget(covered)
    , m_covered(covered)
    , m_isPresented(isPresented)
    , m_alignment(alignment)
    , m_mask(new ModalMaskView(maskColor, this))
    , m_sheetFrame(new QWidget(this))
    , m_sheet(new QWidget(m_sheetFrame))
    , m_animation(new QVariantAnimation(this))
    , m_maskOpacity(showMask ? 1 : 0)
{
    setObjectName(QStringLiteral("modalViewContainer"));
    setFocusPolicy(Qt::ClickFocus); // holds the focus for Esc when the content has no control
    connect(m_mask, &ModalMaskView::clicked, this, [this] { setIsPresented(false); });

    auto *shadow = new QGraphicsDropShadowEffect(m_sheetFrame);
    shadow->setColor(AppPalette::color(QStringLiteral("sheet-shadow")));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, -1);
    m_sheetFrame->setGraphicsEffect(shadow);
    m_sheet->setGraphicsEffect(new RoundedTopClipEffect(16, m_sheet));
    if (contentUI && (m_content = contentUI())) {
        m_content->setParent(m_sheet);
        if (m_content->autoFillBackground()) {
            // An opaque content hides what lies beneath its whole rectangle from painting, which would
            // leave the cut-off corners unpainted: the sheet (never opaque, as it carries the clip) fills
            // for it.
            QPalette palette = m_sheet->palette();
            palette.setBrush(QPalette::Window, m_content->palette().brush(m_content->backgroundRole()));
            m_sheet->setPalette(palette);
            m_sheet->setAutoFillBackground(true);
            m_content->setAutoFillBackground(false);
        }
    }

    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(easeInOutCurve());
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        apply(m_fromMask + (m_target - m_fromMask) * t, m_fromSheet + (m_target - m_fromSheet) * t);
    });

    covered->installEventFilter(this);
    setGeometry(covered->rect());
    raise();
    // Made while already presented: shown at once, so the sheet is never invisible yet catching clicks.
    if (m_isPresented) {
        m_focusBefore = QApplication::focusWidget();
        m_focusPending = true;
        apply(1, 1);
    } else
        apply(m_maskOpacity, 0);
}

QWidget *ModalViewContainer::mask() const
{
    return m_mask;
}

void ModalViewContainer::setIsPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    setAttribute(Qt::WA_TransparentForMouseEvents, !presented); // at once, before any animation
    if (presented) {
        m_focusBefore = QApplication::focusWidget();
        m_focusPending = true;
    } else {
        m_focusPending = false;
        giveFocusBack();
    }
    Q_EMIT isPresentedChanged(presented);
    animateTo(presented ? 1 : 0);
}

void ModalViewContainer::animateTo(qreal target)
{
    m_animation->stop();
    m_fromMask = m_maskOpacity;
    m_fromSheet = m_sheetProgress;
    m_target = target;
    m_animation->start();
}

void ModalViewContainer::apply(qreal maskOpacity, qreal sheetProgress)
{
    m_maskOpacity = maskOpacity;
    m_sheetProgress = sheetProgress;
    m_mask->setOpacity(maskOpacity);
    m_mask->setVisible(maskOpacity > 0);
    // A sheet at rest below its place is not drawn (a centred one would otherwise peek in at the bottom).
    m_sheetFrame->setVisible(sheetProgress > 0);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_isPresented);
    setVisible(maskOpacity > 0 || sheetProgress > 0);
    layoutSheet();
    // Only a shown widget takes the focus: the first frame of the sheet on screen.
    if (m_focusPending && m_isPresented && m_sheetFrame->isVisible())
        takeFocus();
}

void ModalViewContainer::takeFocus()
{
    m_focusPending = false;
    const auto takes = [this](QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
               (widget == m_content || widget->isVisibleTo(m_content));
    };
    QWidget *target = this;
    if (m_content && takes(m_content)) {
        target = m_content;
    } else if (m_content) {
        for (QWidget *next = m_content->nextInFocusChain(); next && next != m_content;
             next = next->nextInFocusChain()) {
            if (m_content->isAncestorOf(next) && takes(next)) {
                target = next;
                break;
            }
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void ModalViewContainer::giveFocusBack()
{
    // Only when the focus is still in the sheet (or gone with it): a click elsewhere keeps its own.
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != this && !isAncestorOf(focused))
        return;
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else if (focused)
        focused->clearFocus();
}

void ModalViewContainer::keyPressEvent(QKeyEvent *event)
{
    if (m_isPresented && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        setIsPresented(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalViewContainer::layoutSheet()
{
    const int w = width(), h = height();
    const qreal sheetHeight = h * sheetShare;
    qreal y = (h - sheetHeight) / 2;
    if (m_alignment & Qt::AlignTop)
        y = 0;
    else if (m_alignment & Qt::AlignBottom)
        y = h - sheetHeight;
    y += (1 - m_sheetProgress) * sheetHeight;
    m_mask->setGeometry(rect());
    const QRect frame = QRectF(0, y, w, sheetHeight).toRect();
    m_sheetFrame->setGeometry(frame);
    m_sheet->setGeometry(0, 0, frame.width(), frame.height());
    if (m_content) {
        // The content fills the sheet as far as it can grow; a smaller one is centred.
        const QSize size =
            frame.size().boundedTo(m_content->maximumSize()).expandedTo(m_content->minimumSize());
        m_content->setGeometry(
            QRect(QPoint((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2), size));
    }
}

bool ModalViewContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_covered) {
        if (event->type() == QEvent::Resize) {
            setGeometry(m_covered->rect());
            layoutSheet();
        } else if (event->type() == QEvent::ChildAdded) {
            // Views added later stay beneath the sheets, and the sheets keep their order: one made later
            // lies above one made earlier (each sheet's filter runs, the last installed first).
            QList<ModalViewContainer *> layers;
            for (QObject *child : m_covered->children()) {
                if (auto *layer = qobject_cast<ModalViewContainer *>(child))
                    layers.append(layer);
            }
            for (ModalViewContainer *layer : std::as_const(layers))
                layer->raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}
