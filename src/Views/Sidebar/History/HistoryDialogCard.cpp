/*
 * Lays out a fixed-size card of title, middle and button rows and paints its rounded background.
 * Derived cards fill the rows and add buttons through addButton(), whose object names select the
 * matching rules in the card's style sheet.
 */
#include "Views/Sidebar/History/HistoryDialogCard.h"

#include "Foundation/Text/StringHelpers.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qreal cardRadius = 12;

// The radius of 16 is half the 32 (14 + 9 + 9) that addButton() gives the filled buttons, so their
// ends are half circles.
const char *cardStyle = R"(
QLabel#dialogTitle { color: @mac-text-header; font-size: 18px; font-weight: bold; }
QPushButton { border: none; padding: 0; }
QPushButton#cancel { color: @mac-text-header; background: @clear; padding: 0 8px; }
QPushButton#delete, QPushButton#save { color: @mac-text-userchat; border-radius: 16px; padding: 0 24px; }
QPushButton#delete { background: @mac-input-error; }
QPushButton#save { background: @mac-main-default; }
)";
} // namespace

HistoryDialogCard::HistoryDialogCard(QWidget *parent)
    : QWidget(parent)
    , m_titleRow(new QHBoxLayout)
    , m_middleRow(new QHBoxLayout)
    , m_buttonRow(new QHBoxLayout)
{
    setFixedSize(cardWidth, cardHeight);
    ThemedStyleSheet::apply(this, QString::fromLatin1(cardStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(26, 32, 26, 24);
    column->setSpacing(8);
    m_titleRow->setSpacing(8);
    m_buttonRow->setSpacing(8);
    // Placed before the buttons, this stretch pushes them to the right in the order they are
    // added.
    m_buttonRow->addStretch();
    column->addLayout(m_titleRow);
    column->addLayout(m_middleRow);
    column->addStretch();
    column->addLayout(m_buttonRow);
}

int HistoryDialogCard::buttonFontSize(const QString &text)
{
    return StringHelpers::containsChinese(text) ? 13 : 14;
}

QPushButton *HistoryDialogCard::addButton(ButtonKind kind, const QString &text)
{
    auto *button = new QPushButton(text);
    // Indexed by the enum's value, so the order here must follow ButtonKind, and the names must
    // match the style sheet. The remove kind is named "delete".
    const char *names[] = {"cancel", "delete", "save"};
    button->setObjectName(QString::fromLatin1(names[int(kind)]));
    // Tab reaches the button, but a mouse click does not move the focus to it.
    button->setFocusPolicy(Qt::TabFocus);
    QFont font = button->font();
    font.setPixelSize(buttonFontSize(text));
    button->setFont(font);
    // The text is 14 points high, with 5 above and 6 below (Cancel) or 9 on each side.
    button->setFixedHeight(kind == ButtonKind::cancel ? 14 + 5 + 6 : 14 + 9 + 9);
    m_buttonRow->addWidget(button);
    return button;
}

void HistoryDialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-1")), 1));
    painter.setBrush(AppPalette::color(QStringLiteral("mac-bg-popup-1")));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
}
