/*
 * Lays out the frame that the avatar sheets build on: a row with the close button at the right,
 * then the title, and below it whatever a derived sheet appends through column(). The button's
 * click and Esc both end in closeRequested(); nothing here hides or deletes the widget, so whoever
 * shows it has to act on that signal.
 */
#include "Views/Bots/AvatarSheet.h"

#include "Widgets/Buttons/CloseButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

AvatarSheet::AvatarSheet(const QString &name, const Title &title, QWidget *parent)
    : QWidget(parent)
    , m_close(new CloseButton(name + QStringLiteral("Close"),
                              new NamedImageLabel(QStringLiteral("x_alert"), QSize(20, 20), this),
                              QSize(27, 27), this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(name + QStringLiteral("View"));
    m_column->setContentsMargins(0, 7, 0, 0);
    m_column->setSpacing(0);

    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(0, 0, 7, 0);
    closeRow->addStretch();
    closeRow->addWidget(m_close);
    m_column->addLayout(closeRow);
    connect(m_close, &QAbstractButton::clicked, this, &AvatarSheet::closeRequested);

    auto *label = new QLabel(title.text, this);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setContentsMargins(title.inset, 0, title.inset, 0);
    NamedColor::setRole(label, QPalette::WindowText, QStringLiteral("mac-text-header"));
    // The raise becomes a negative spacer: a raise of 4 puts -4 between the close row and the
    // title.
    if (title.raise != 0)
        m_column->addSpacing(-title.raise);
    m_column->addWidget(label);
}

void AvatarSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(sheet, AppPalette::color(QStringLiteral("mac-btn")));
}

void AvatarSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        // Key events arrive accepted, so returning here keeps Esc from travelling on to a parent.
        return;
    }
    QWidget::keyPressEvent(event);
}
