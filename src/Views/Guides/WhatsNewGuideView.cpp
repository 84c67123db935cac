/*
 * Lays out and paints the release notes. The constructor builds a fixed column of title, card,
 * contact line and button, then puts a hand-drawn close button over it. Three close routes share
 * the one callback. The title made at construction is provisional: each show event writes the
 * running program's version into it and stores the seen flag. Hover reaches the close button's
 * image through an event filter.
 */
#include "Views/Guides/WhatsNewGuideView.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "Views/Guides/GuideButton.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/LineLimitedLabel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Images/RoundedImageView.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Side of the clickable square, four times the side of the icon shown in it.
constexpr int closeSize = 48;

// Resolved once for the light look, which this view always shows.
const char *viewStyle = R"(
#version { color: @mac-text-userchat; font-size: 20px; font-weight: 700; }
#card { background: @guide-card-white; border-radius: 20px; }
#card QLabel { color: @guide-card-text; font-size: 16px; font-weight: 500; }
#contact { color: @mac-text-userchat; font-size: 12px; font-weight: 400; }
#ok QLabel#title { color: @mac-text-userchat; font-size: 16px; font-weight: 400; }
)";

QColor lightColor(const char *name)
{
    return AppPalette::color(QString::fromLatin1(name), false);
}

// The corner button's image: the "close_bg" disc, with the cross over it while the pointer is on it.
QIcon closeIcon(bool hover, qreal ratio)
{
    // The canvas is sized in device pixels and then told its ratio, so the painting below works in
    // logical units: at ratio 2 it holds 24 by 24 pixels but is still drawn on as 12 by 12.
    QPixmap canvas(QSize(12, 12) * ratio);
    canvas.setDevicePixelRatio(ratio);
    // A new pixmap starts with undefined content, which would show around the disc.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap(QRect(0, 0, 12, 12),
                       NamedImage::pixmap(QStringLiteral("close_bg"), QSize(12, 12), ratio));
    // The cross is half the disc's size, so an offset of (12 - 6) / 2 = 3 centres it.
    if (hover)
        painter.drawPixmap(QRect(3, 3, 6, 6),
                           NamedImage::pixmap(QStringLiteral("xmark"), QSize(6, 6), ratio));
    // Painting has to end before the icon takes its copy of the canvas.
    painter.end();
    return QIcon(canvas);
}
} // namespace

// Members are initialised in the order the header declares them, so m_version is set before
// m_title is made from it. Keep that order in the class.
WhatsNewGuideView::WhatsNewGuideView(AppContext &context, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_version(tr("What’s New in Version 2.2.0"))
    , m_title(new LineLimitedLabel(m_version, 1))
    , m_close(new QPushButton(this))
    , m_ok(new GuideButton(QStringLiteral("ok"), tr("OK"), QMargins(48, 8, 48, 8),
                           {QStringLiteral("mac-guide-btn-gral"), QStringLiteral("mac-guide-btn-grar"), true,
                            22, QStringLiteral("mac-main-default"), 22}))
{
    setObjectName(QStringLiteral("WhatsNewGuideView"));
    setStyleSheet(AppPalette::resolve(QString::fromLatin1(viewStyle), false));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 32, 40, 32);
    column->setSpacing(20);

    m_title->setObjectName(QStringLiteral("version"));
    m_title->setFixedWidth(contentWidth);
    column->addWidget(m_title, 0, Qt::AlignHCenter);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    card->setFixedWidth(contentWidth);
    auto *cardRow = new QHBoxLayout(card);
    // With a 72-wide logo the changes get 598 - 40 - 24 - 72 - 40 = 422 of the card's width.
    cardRow->setContentsMargins(40, 24, 24, 24);
    cardRow->setSpacing(40);
    auto *logo = new RoundedImageView(QStringLiteral("logo_72"), QSize(72, 72), 20);
    auto *shadow = new QGraphicsDropShadowEffect(logo);
    shadow->setColor(lightColor("guide-logo-shadow"));
    shadow->setBlurRadius(28);
    // No offset, so the blur spreads evenly around the logo instead of falling to one side.
    shadow->setOffset(0, 0);
    logo->setGraphicsEffect(shadow);
    cardRow->addWidget(logo, 0, Qt::AlignVCenter);
    auto *changes = new QVBoxLayout;
    changes->setSpacing(12);
    for (const QString &change :
         {tr("Updated ChatGPT models to the Turbo version"), tr("Improved presets for more productivity."),
          tr("Edit chat history titles for organization."), tr("Attach images in feedback."),
          tr("Fixed problems for better performance.")}) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        auto *checked = new QLabel;
        checked->setPixmap(NamedImage::pixmap(QStringLiteral("guide-checked"), QSize(), devicePixelRatioF()));
        line->addWidget(checked, 0, Qt::AlignTop);
        auto *text = new QLabel(change);
        // Plain text keeps a translation that contains markup characters from being read as rich
        // text.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // The stretch gives the text all the width beside the tick, and top alignment keeps the
        // tick level with the first line when the text wraps.
        line->addWidget(text, 1, Qt::AlignTop);
        changes->addLayout(line);
    }
    cardRow->addLayout(changes, 1);
    column->addWidget(card, 0, Qt::AlignHCenter);

    auto *contact = new LineLimitedLabel(
        tr("Feel free to reach out with any questions or feedback. We value your input!"), 2);
    contact->setObjectName(QStringLiteral("contact"));
    contact->setLineSpacing(3);
    contact->setFixedWidth(contentWidth);
    column->addWidget(contact, 0, Qt::AlignHCenter);

    column->addWidget(m_ok, 0, Qt::AlignHCenter);
    // The handlers capture `close` by value, since the constructor's parameter is gone by the time
    // they run.
    column->addWidget(
        onKeyboardShortcut(this, QKeySequence(Qt::Key_Return), [close](const QKeySequence &) { close(); }));
    connect(m_ok, &QPushButton::clicked, this, [close] { close(); });

    // The corner button lies over the content, outside the layout.
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAccessibleName(tr("Close"));
    m_close->setFixedSize(closeSize, closeSize);
    m_close->setIconSize(QSize(12, 12));
    PlainBorderlessButtonStyle::apply(m_close);
    m_close->installEventFilter(this);
    // Gives the button its first image; otherwise it would stay blank until the pointer crossed
    // it.
    setCloseHover(false);
    connect(m_close, &QPushButton::clicked, this, [close] { close(); });
    // The button became a child before the laid-out widgets did, so without this they would lie
    // above it. It is never moved and stays at the view's origin.
    m_close->raise();
}

void WhatsNewGuideView::setCloseHover(bool hover)
{
    m_isCloseHover = hover;
    // The image is drawn again at each change, with the pixel ratio the view has at that moment.
    m_close->setIcon(closeIcon(hover, devicePixelRatioF()));
}

bool WhatsNewGuideView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_close && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setCloseHover(event->type() == QEvent::Enter);
    // The event is only observed: passing it on lets the button handle its own enter and leave.
    return QWidget::eventFilter(watched, event);
}

void WhatsNewGuideView::showEvent(QShowEvent *event)
{
    // From the translated title each time: a version that itself holds "2.2.0" is not replaced twice.
    m_version = tr("What’s New in Version 2.2.0").replace(QStringLiteral("2.2.0"), m_context.appVersion());
    m_title->setText(m_version);
    // Stored on showing, not on closing, so it holds however the window is later closed.
    m_context.defaults().localStorage().setValue(SettingsKeys::whatsNewViewKey, true);
    QWidget::showEvent(event);
}

void WhatsNewGuideView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour runs along the diagonal: flat `left` for the first quarter, a blend up to the
    // middle, then flat `right`. At 0.375, halfway through the blend, the two are mixed equally.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    const QColor left = lightColor("mac-guide-whatsnew-bg-left");
    const QColor right = lightColor("mac-guide-whatsnew-bg-right");
    gradient.setColorAt(0, left);
    gradient.setColorAt(0.25, left);
    gradient.setColorAt(0.5, right);
    gradient.setColorAt(1, right);
    painter.fillRect(rect(), gradient);
}
