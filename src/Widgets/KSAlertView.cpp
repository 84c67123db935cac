/*
 * Builds an alert card as one column: icon, optional texts, then either a line with a button row
 * or plain space. AlertButtonLayout decides from the two captions whether there is a row, which
 * buttons it holds and the confirm button's colour. Clicks run the callbacks stored at
 * construction. The corner button stands outside the column, so resizeEvent() places it by hand,
 * and paintEvent() draws the styled background.
 */
#include "Widgets/KSAlertView.h"

#include "Widgets/AlertButtonLayout.h"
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
constexpr int iconTop = 24;
// Measured from the icon's lower edge, since the column has no spacing of its own.
constexpr int textTop = 15;
constexpr int textSpacing = 8;
constexpr int noButtonsSpace = 37;
constexpr int lineTop = 16;
constexpr int lineSide = 20;
constexpr int rowHeight = 52;
constexpr int rowSide = 17;
constexpr int rowSpacing = 11;
// Lower than the row: centred in its 52 points, the divider leaves 10 above and 10 below.
constexpr int dividerHeight = 32;
constexpr int cornerPadding = 12;

// Each arg() call in the constructor fills the lowest marker left, so the calls must follow the
// numbers and not the order in this text. %1 and %5 stand behind an "@", so their values are
// colour names without it. The selectors after "#" must match the object names set below.
const char *alertStyle = R"(
KSAlertView { background: @mac_alert_bg_color; border-radius: 10px; }
QLabel#title { color: @mac-text-header; font-size: %2px; font-weight: %3; }
QLabel#message { color: @%5; font-size: %4px; font-weight: 400; }
QFrame#line, QFrame#divider { background: @mac-btn-cancle; border: none; }
QPushButton#cancel, QPushButton#confirm { font-size: 16px; font-weight: 600; }
QPushButton#cancel { color: @mac-text-light2; }
QPushButton#confirm { color: @%1; }
)";

QLabel *textLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // Without this QLabel guesses the format and could read a caller's text as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A width of 0 leaves the width free, so that the horizontal line stretches with its layout, while
// the divider passes 1 and stays that wide.
QFrame *lineFrame(const QString &name, QSize size)
{
    auto *line = new QFrame;
    line->setObjectName(name);
    if (size.width() > 0)
        line->setFixedWidth(size.width());
    line->setFixedHeight(size.height());
    return line;
}
} // namespace

KSAlertView::Metrics KSAlertView::Metrics::sideBar()
{
    Metrics metrics;
    metrics.width = 260;
    metrics.titleSize = 14;
    metrics.titleWeight = 600;
    metrics.messageSize = 10;
    metrics.messageColor = QStringLiteral("mac-text-light2");
    // Leaves 260 - 2 * 20 = 220 points for the texts, against 340 - 2 * 10 = 320 on the default
    // card.
    metrics.textSide = 20;
    return metrics;
}

KSAlertView::KSAlertView(const QString &icon, const std::optional<QString> &title,
                         const std::optional<QString> &message, const std::optional<QString> &closeTitle,
                         const std::optional<QString> &okTitle, Action closeAction, Action okAction,
                         Action xAction, QWidget *parent)
    : KSAlertView(Metrics(), icon, title, message, closeTitle, okTitle, std::move(closeAction),
                  std::move(okAction), std::move(xAction), parent)
{}

// The actions are stored before the body runs because buttonRow() copies them into the click
// handlers; assigning the members later would not reach those buttons.
KSAlertView::KSAlertView(const Metrics &metrics, const QString &icon, const std::optional<QString> &title,
                         const std::optional<QString> &message, const std::optional<QString> &closeTitle,
                         const std::optional<QString> &okTitle, Action closeAction, Action okAction,
                         Action xAction, QWidget *parent)
    : QWidget(parent)
    , m_closeAction(std::move(closeAction))
    , m_okAction(std::move(okAction))
    , m_xAction(std::move(xAction))
    , m_corner(new QPushButton(this))
{
    setObjectName(QStringLiteral("KSAlertView"));
    // Only the width is fixed; the height follows from the column, whose texts wrap within this
    // width.
    setFixedWidth(metrics.width);
    const AlertButtonLayout decided = AlertButtonLayout::decide(closeTitle, okTitle, tr("Delete"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(alertStyle)
                                      .arg(decided.confirmColor)
                                      .arg(metrics.titleSize)
                                      .arg(metrics.titleWeight)
                                      .arg(metrics.messageSize)
                                      .arg(metrics.messageColor));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, iconTop, 0, 0);
    column->setSpacing(0);

    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("icon"));
    image->setPixmap(NamedImage::pixmap(icon));
    column->addWidget(image, 0, Qt::AlignHCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(metrics.textSide, textTop, metrics.textSide, 0);
    texts->setSpacing(textSpacing);
    // An absent text gets no label, whereas an empty string still gets one, along with the spacing
    // beside it.
    if (title)
        texts->addWidget(textLabel(QStringLiteral("title"), *title));
    if (message)
        texts->addWidget(textLabel(QStringLiteral("message"), *message));
    column->addLayout(texts);

    if (!decided.row) {
        column->addSpacing(noButtonsSpace);
    } else {
        // The line has a layout of its own to carry the side margins, as the column has none: on a
        // 340 card it is 300 long.
        auto *line = new QHBoxLayout;
        line->setContentsMargins(lineSide, lineTop, lineSide, 0);
        line->addWidget(lineFrame(QStringLiteral("line"), QSize(0, 1)));
        column->addLayout(line);
        // A caption that was decided against is passed as nullopt, so buttonRow() need not know
        // the decision.
        column->addWidget(
            buttonRow(decided.cancel ? closeTitle : std::nullopt, decided.confirm ? okTitle : std::nullopt));
    }

    // The corner button lies over the card and takes no part in its size.
    m_corner->setObjectName(QStringLiteral("close"));
    m_corner->setAccessibleName(tr("Close"));
    m_corner->setIcon(NamedImage::icon(QStringLiteral("x_alert")));
    m_corner->setIconSize(NamedImage::size(QStringLiteral("x_alert")));
    m_corner->setFixedSize(m_corner->iconSize());
    PlainBorderlessButtonStyle::apply(m_corner);
    // The action is chosen at the time of the click; when the result is empty, the click does
    // nothing.
    connect(m_corner, &QPushButton::clicked, this, [this] {
        if (const Action action = AlertButtonLayout::cornerAction(m_xAction, m_closeAction))
            action();
    });
    // The button was the card's first child, so widgets added later would otherwise lie above it
    // and could take its clicks.
    m_corner->raise();
}

// The divider appears only between two buttons, with the spacing on both sides. On a 340 card that
// leaves 340 - 2 * 17 - 2 * 11 - 1 = 283 points for the two buttons together.
QWidget *KSAlertView::buttonRow(const std::optional<QString> &closeTitle,
                                const std::optional<QString> &okTitle)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("buttons"));
    row->setFixedHeight(rowHeight);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(rowSide, 0, rowSide, 0);
    buttons->setSpacing(rowSpacing);
    if (closeTitle)
        buttons->addWidget(captionButton(QStringLiteral("cancel"), *closeTitle, m_closeAction));
    if (closeTitle && okTitle)
        buttons->addWidget(lineFrame(QStringLiteral("divider"), QSize(1, dividerHeight)), 0,
                           Qt::AlignVCenter);
    if (okTitle)
        buttons->addWidget(captionButton(QStringLiteral("confirm"), *okTitle, m_okAction));
    return row;
}

QPushButton *KSAlertView::captionButton(const QString &name, const QString &caption, const Action &action)
{
    // The whole area of the button takes clicks, not only its caption; two buttons share the row equally.
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(rowHeight);
    PlainBorderlessButtonStyle::apply(button);
    // The handler holds its own copy of the action. Calling an empty std::function would throw,
    // hence the check.
    connect(button, &QPushButton::clicked, this, [action] {
        if (action)
            action();
    });
    return button;
}

void KSAlertView::paintEvent(QPaintEvent *)
{
    // The card's rounded background comes from the style sheet.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass does not draw a style sheet's background by itself; it has to ask
    // the style for PE_Widget.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void KSAlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On a 340 card a button 20 wide goes to x = 340 - 12 - 20 = 308; in right-to-left layouts it
    // mirrors to x = 12.
    const int x =
        layoutDirection() == Qt::RightToLeft ? cornerPadding : width() - cornerPadding - m_corner->width();
    m_corner->move(x, cornerPadding);
}
