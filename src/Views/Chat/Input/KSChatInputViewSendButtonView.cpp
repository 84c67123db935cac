/*
 * Draws the send button as an image chosen from two flags, whether it may send and whether the
 * pointer is over it. The owner sets the first through setAbled(), the enter and leave events set
 * the second, and each change asks for a repaint, in which imageName() picks the asset. The tip's
 * text is composed from the shortcut flag when the tip's content is made, so changing that flag
 * needs no repaint.
 */
#include "Views/Chat/Input/KSChatInputViewSendButtonView.h"

#include "Foundation/Keys/KeyCombo.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/FocusRing.h"
#include "Widgets/Style/NamedImage.h"

#include <QPainter>

namespace {
constexpr int kSidePadding = 12;
// The one image the button's size is taken from, whichever is shown.
const QString kImageSize = QStringLiteral("sendMsg_nomal");
} // namespace

KSChatInputView::SendButtonView::SendButtonView(bool abled, bool hover, bool showTip,
                                                bool useDefaultShortCutForSend, QWidget *parent)
    : QAbstractButton(parent)
    , m_abled(abled)
    , m_hover(hover)
    , m_showTip(showTip)
    , m_useDefaultShortCutForSend(useDefaultShortCutForSend)
    , m_tip(new KSHoverMessgaeViewModeifer(this, ChatHeaderIconButton::tipParameters(),
                                           [this] { return new PromptText(tipText()); }))
{
    setObjectName(QStringLiteral("sendButton"));
    setAccessibleName(tr("Send"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reached by Tab; a click leaves the focus in the editor, where the next message is typed.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::drawnByControl(this);
}

// Changes the look only. The widget's own enabled state is left alone, so a button that may not
// send still takes the pointer, the focus and clicks.
void KSChatInputView::SendButtonView::setAbled(bool abled)
{
    if (abled == m_abled)
        return;
    m_abled = abled;
    update();
}

QString KSChatInputView::SendButtonView::imageName() const
{
    // Being unable to send wins over the hover, so the pointer doesn't change the image then.
    if (!m_abled)
        return QStringLiteral("sendMsg_disable");
    return m_hover ? QStringLiteral("sendMsg_hover") : QStringLiteral("sendMsg_nomal");
}

QString KSChatInputView::SendButtonView::tipText(bool useDefaultShortCutForSend)
{
    // Both branches have to be a QKeyCombination, hence the explicit wrapping of the plain Return
    // key. A combination with no display text leaves the brackets empty.
    const KeyCombo send = KeyCombo::fromQt(useDefaultShortCutForSend ? Qt::ShiftModifier | Qt::Key_Return
                                                                     : QKeyCombination(Qt::Key_Return));
    return tr("Send") + QLatin1Char('(') + send.displayText(KeyCombo::Scope::inProgram).value_or(QString()) +
           QLatin1Char(')');
}

QSize KSChatInputView::SendButtonView::sizeHint() const
{
    // Measured on a fixed image so that a change of state can't shift the neighbouring controls.
    const QSize image = NamedImage::size(kImageSize);
    return {kSidePadding + image.width() + kSidePadding, image.height()};
}

void KSChatInputView::SendButtonView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QString name = imageName();
    const QSize size = NamedImage::size(name);
    const QPixmap image = NamedImage::pixmap(name, size, devicePixelRatioF());
    // Centred in the actual size; at the hinted width this leaves the 12 points on either side.
    const QRect imageRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    // The disabled image's white arrow stands out on a dark background as if it could send: dimmed there.
    if (!m_abled && AppPalette::isDark())
        painter.setOpacity(disabledOpacityInTheDark);
    painter.drawPixmap(imageRect, image);
    // The focus ring is drawn at full strength even when the image was dimmed.
    painter.setOpacity(1);
    // Reached by Tab: a ring around the round image.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-main-default")), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(imageRect).adjusted(-1.5, -1.5, 1.5, 1.5));
    }
}

void KSChatInputView::SendButtonView::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hover = true;
    update();
}

void KSChatInputView::SendButtonView::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}
