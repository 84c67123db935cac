/*
 * Paints a fixed-size rounded card with a close button, a warning image and a message. Closing is
 * only announced: closeRequested goes out and the owner decides what happens to the view.
 */
#include "Views/Common/KSLoginErrorView.h"

#include "Widgets/Buttons/CloseButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

KSLoginErrorView::KSLoginErrorView(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_close(new CloseButton(QStringLiteral("errorClose"),
                              new NamedImageLabel(QStringLiteral("x_alert"), QSize(20, 20), this), {}, this))
{
    setObjectName(QStringLiteral("loginErrorView"));
    setFixedSize(340, 200);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 12, 0);
    column->setSpacing(0);

    column->addWidget(m_close, 0, Qt::AlignRight);
    connect(m_close, &QAbstractButton::clicked, this, &KSLoginErrorView::closeRequested);

    column->addSpacing(24);
    column->addWidget(new NamedImageLabel(QStringLiteral("warning"), QSize(40, 40), this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(20);

    m_message->setObjectName(QStringLiteral("errorMessage"));
    // Without this QLabel guesses the format, and a message containing tags could be shown as rich
    // text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // That leaves 340 - 33 - 33 = 274 points for the wrapped lines.
    m_message->setContentsMargins(33, 0, 21, 0); // 33 from each side: the column keeps 12 on the right
    QFont font = m_message->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    m_message->setFont(font);
    NamedColor::setRole(m_message, QPalette::WindowText, QStringLiteral("mac-text-header"));
    column->addWidget(m_message);
    // Takes the height left over, so extra lines of text grow downwards and the parts above keep
    // their place.
    column->addStretch();
}

void KSLoginErrorView::setMessage(const QString &message)
{
    m_message->setText(message);
}

QString KSLoginErrorView::message() const
{
    return m_message->text();
}

void KSLoginErrorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // A 1-point pen is centred on its path; half a point inwards, the outline covers the outermost
    // point fully instead of losing half at the edge.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(card, AppPalette::color(QStringLiteral("mac-popup-bg")));
    painter.setPen(QPen(AppPalette::color(QStringLiteral("grey_txt")), 1));
    painter.drawPath(card);
}
