/*
 * Draws a button that stops a session's answers and shows itself only while ChatStatus calls the
 * session busy. refresh() turns the session's chatStatus into m_busy, and that one flag decides
 * painting, mouse input and focus. A click runs stopAction(), which goes through the context's
 * ChatActions; the button does not hide itself then but waits for the status to change.
 */
#include "Views/Chat/Input/KSChatInputStopSendView.h"

#include "Foundation/Log/GAEvent.h"
#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ChatStatus.h"
#include "App/AppContext.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"

#include <QPainter>

namespace {
constexpr int kHeight = 32;
constexpr int kSidePadding = 16;
constexpr int kSpacing = 8;
constexpr qreal kRadius = 16;
const QString kImage = QStringLiteral("sendMsg_stop");
} // namespace

KSChatInputView::KSChatInputStopSendView::KSChatInputStopSendView(AIDataChatSession *session, QWidget *parent,
                                                                  AppContext *context)
    : QAbstractButton(parent)
    , m_session(session)
    , m_context(context ? *context : AppContext::shared())
{
    setObjectName(QStringLiteral("KSChatInputStopSendView"));
    setText(tr("Stop generating"));
    QFont label = font();
    label.setPixelSize(13);
    setFont(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &KSChatInputStopSendView::stopAction);
    if (session)
        connect(session, &ManagedObject::propertyChanged, this, [this](const QString &key) {
            if (key == QLatin1String("chatStatus"))
                refresh();
        });
    // m_busy starts as false, so the refresh() below returns early for an idle session. The idle
    // attributes therefore have to be set here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    refresh();
}

void KSChatInputView::KSChatInputStopSendView::refresh()
{
    // Idle, the button keeps its place but is fully transparent: nothing drawn, no clicks, no focus.
    const bool busy = m_session && ChatStatus::isBusy(m_session->chatStatus());
    // Only a change between idle and busy goes on; a move from one busy status to another causes
    // no repaint.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setAttribute(Qt::WA_TransparentForMouseEvents, !busy);
    // Reached by Tab; a click leaves the focus where it was (the editor).
    setFocusPolicy(busy ? Qt::TabFocus : Qt::NoFocus);
    // Changing the policy does not take away a focus the button already has, so an idle, invisible
    // button would keep receiving keys.
    if (!busy && hasFocus())
        clearFocus();
    update();
}

void KSChatInputView::KSChatInputStopSendView::stopAction()
{
    if (ChatActions *actions = m_context.chatActions(); actions && m_session)
        actions->stop(m_session);
    // Logged for each click, even when there are no chat actions or the session is gone.
    Analytics::log(GAEvent::Chat_cancel);
}

QSize KSChatInputView::KSChatInputStopSendView::sizeHint() const
{
    const int textWidth = qCeil(QFontMetricsF(font()).horizontalAdvance(text()));
    // Padding, image, gap, text, padding: with a 16-point image and a 90-point text this is 16 +
    // 16 + 8 + 90 + 16 = 146.
    return {kSidePadding + NamedImage::size(kImage).width() + kSpacing + textWidth + kSidePadding, kHeight};
}

void KSChatInputView::KSChatInputStopSendView::paintEvent(QPaintEvent *)
{
    if (!m_busy)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QColor accent = AppPalette::color(QStringLiteral("mac-main-default"));
    // A pen 1 wide is centred on its path; moving the path half a point inward keeps the whole
    // border inside the widget.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(accent, 1));
    // Under the pointer or reached by Tab.
    painter.setBrush(
        AppPalette::color(m_hover || hasFocus() ? QStringLiteral("mac-bg-4") : QStringLiteral("mac-bg-2")));
    painter.drawRoundedRect(plate, kRadius, kRadius);

    const QSize imageSize = NamedImage::size(kImage);
    const int textWidth = qCeil(QFontMetricsF(font()).horizontalAdvance(text()));
    // Image, gap and text are centred as one group. At the width from sizeHint() this leaves
    // exactly kSidePadding on either side, so both places must measure the text in the same way.
    const int left = (width() - (imageSize.width() + kSpacing + textWidth)) / 2;
    painter.drawPixmap(QRect(QPoint(left, (height() - imageSize.height()) / 2), imageSize),
                       NamedImage::pixmap(kImage, imageSize, devicePixelRatioF()));
    painter.setPen(accent);
    painter.drawText(QRect(left + imageSize.width() + kSpacing, 0, textWidth, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

void KSChatInputView::KSChatInputStopSendView::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hover = true;
    update();
}

void KSChatInputView::KSChatInputStopSendView::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}
