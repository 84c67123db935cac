/*
 * Lays out and paints a fixed-size error card. The card keeps no state beyond the label's text:
 * the owner sets the message, shows the card and, on closeRequested, hides it. A click on the
 * close button only emits that signal.
 */
#include "Views/Login/KSLoginErrorView.h"

#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qreal cornerRadius = 14;
} // namespace

KSLoginErrorView::KSLoginErrorView(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel)
    , m_close(new QPushButton)
{
    setFixedSize(340, 200);
    // The close button has its border at all times, transparent until it gets the focus, so that
    // focus changes a colour and not the layout.
    ThemedStyleSheet::apply(
        this, QStringLiteral("#loginErrorMessage { color: @mac-text-header; font-size: 16px;"
                             " font-weight: 600; }"
                             "#loginErrorClose { border: 1px solid transparent; border-radius: 4px; }"
                             "#loginErrorClose:focus { border-color: @mac-btn3; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 12, 0);
    column->setSpacing(0);
    m_close->setObjectName(QStringLiteral("loginErrorClose"));
    m_close->setIcon(NamedImage::icon(QStringLiteral("x_alert")));
    m_close->setIconSize(NamedImage::size(QStringLiteral("x_alert")));
    m_close->setToolTip(tr("Close"));
    PlainBorderlessButtonStyle::apply(m_close);
    column->addWidget(m_close, 0, Qt::AlignRight);
    column->addSpacing(24);
    column->addWidget(new NamedImageLabel(QStringLiteral("warning")), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    m_message->setObjectName(QStringLiteral("loginErrorMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Left to itself, QLabel guesses whether a text is rich; as plain text, a message with tags in
    // it shows as written.
    m_message->setTextFormat(Qt::PlainText);
    // The text wraps at 340 - 12 - 33 - 21 = 274.
    m_message->setContentsMargins(33, 0, 21, 0); // 33 each side; the column keeps 12 on the right already
    column->addWidget(m_message);
    column->addStretch();
    connect(m_close, &QPushButton::clicked, this, &KSLoginErrorView::closeRequested);
}

// Changes only the text; it neither shows nor hides the card.
void KSLoginErrorView::setMessage(const QString &message)
{
    m_message->setText(message);
}

void KSLoginErrorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The outline runs on pixel centres, 0.5 to 339.5 by 0.5 to 199.5, which keeps a 1-wide line
    // crisp and inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(card, AppPalette::color(QStringLiteral("mac-popup-bg")));
    painter.setPen(QPen(AppPalette::color(QStringLiteral("grey_txt")), 1));
    painter.drawPath(card);
}
