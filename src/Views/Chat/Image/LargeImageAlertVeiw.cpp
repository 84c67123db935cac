/*
 * Builds a fixed-width card saying that an image is over the limits, and paints its themed
 * background. The constructor stacks the close button, the icon with the title, the message and
 * the OK button in one column. Both buttons are wired straight to closeRequested, and the card
 * neither hides nor deletes itself, so its owner must act on that signal. The style sheet finds
 * its targets by class name and object name, so renaming either means changing the sheet as well.
 */
#include "Views/Chat/Image/LargeImageAlertVeiw.h"

#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
// Points of the card's layout.
constexpr int cornerPadding = 12;
constexpr int side = 26;
constexpr int titleSpacing = 8;
constexpr int messageTop = 8;
constexpr int buttonTop = 20;
constexpr int buttonBottom = 24;
constexpr int buttonHeight = 32;
constexpr int messageLineHeight = 21; // the 14-point font's line and 4 points between lines

// The @ words are not Qt style sheet syntax, so this text has to go through
// ThemedStyleSheet::apply. The OK button's 16px radius is half of buttonHeight (32), which gives
// it round ends; change the two together.
const char *cardStyle = R"(
LargeImageAlertVeiw { background: @mac-stroke-1; border-radius: 12px; }
QLabel#title { color: @mac-text-header; font-size: 18px; font-weight: 700; }
QLabel#message { color: @mac-text-light2; font-size: 14px; font-weight: 400; }
QPushButton#ok { color: @mac-text-userchat; background: @mac-main-default; font-size: 14px; font-weight: 400;
                 border-radius: 16px; padding: 0px 24px; }
)";
} // namespace

// Both buttons start without a parent. Once their rows are joined to the column installed on this
// widget, the card becomes their parent and deletes them with itself.
LargeImageAlertVeiw::LargeImageAlertVeiw(QWidget *parent)
    : QWidget(parent)
    , m_ok(new QPushButton(tr("OK")))
    , m_close(new QPushButton)
{
    setObjectName(QStringLiteral("LargeImageAlertVeiw"));
    setFixedWidth(cardWidth);
    ThemedStyleSheet::apply(this, QString::fromLatin1(cardStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, cornerPadding, cornerPadding, 0);
    top->addStretch(1);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAccessibleName(tr("Close"));
    m_close->setIcon(NamedImage::icon(QStringLiteral("largeImageClose")));
    m_close->setIconSize(NamedImage::size(QStringLiteral("largeImageClose")));
    m_close->setFixedSize(m_close->iconSize());
    PlainBorderlessButtonStyle::apply(m_close);
    top->addWidget(m_close);
    column->addLayout(top);

    auto *texts = new QVBoxLayout;
    // With 26 on each side, the message wraps within 342 - 2 * 26 = 290. Only the width is fixed,
    // so a longer translation makes the card taller.
    texts->setContentsMargins(side, 0, side, buttonBottom);
    texts->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(titleSpacing);
    auto *warn = new QLabel;
    warn->setPixmap(NamedImage::pixmap(QStringLiteral("largeImageWarn")));
    titleRow->addWidget(warn, 0, Qt::AlignVCenter);
    auto *title = new QLabel(tr("Image restrictions"));
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    titleRow->addWidget(title, 1, Qt::AlignVCenter);
    texts->addLayout(titleRow);

    texts->addSpacing(messageTop);
    // Rich text is used because a plain QLabel has no line height setting. The translation is
    // escaped so that a "<" or "&" in it shows as written, and it is inserted last so that the
    // line height has already taken %1.
    auto *message = new QLabel(
        QStringLiteral("<div style=\"line-height: %1px;\">%2</div>")
            .arg(messageLineHeight)
            .arg(tr("Please ensure that the image is less than 10MB and the width or height does not exceed "
                    "4096 pixels, and then try again.")
                     .toHtmlEscaped()));
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    texts->addWidget(message);

    texts->addSpacing(buttonTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setFixedHeight(buttonHeight);
    m_ok->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(m_ok);
    texts->addLayout(buttons);
    column->addLayout(texts);

    connect(m_ok, &QPushButton::clicked, this, &LargeImageAlertVeiw::closeRequested);
    connect(m_close, &QPushButton::clicked, this, &LargeImageAlertVeiw::closeRequested);
}

void LargeImageAlertVeiw::paintEvent(QPaintEvent *)
{
    // The card's rounded background comes from the style sheet.
    QStyleOption option;
    // A QWidget subclass does not draw its style sheet background by itself; without this
    // primitive the card's colour and rounded corners would not appear.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
