/*
 * Lays out the open-at-login prompt as one column: title, two explanatory lines and a row of
 * buttons. The view fixes its own width first, measured from the translated description, and the
 * text then wraps inside it. Both buttons end in the `close` callback; the enable button runs
 * `enable` before it.
 */
#include "Views/Guides/KSBootUpView.h"

#include "Views/Guides/GuideButton.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/LineLimitedLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Enough lines for any translation.
constexpr int anyLines = 20;

const char *viewStyle = R"(
#title { color: @launch_title; font-size: 30px; font-weight: 700; }
#description, #access { color: @launch_subtitle; font-size: 16px; font-weight: 300; }
#remind QLabel#title { color: @launch_btn1; font-size: 14px; font-weight: 300; }
#enable QLabel#title { color: @mac-text-userchat; font-size: 18px; font-weight: 700; }
)";

// Makes a wrapping, left-aligned line without a parent; the column layout adopts it when it is
// added. The name ties it to its rule in the style sheet.
LineLimitedLabel *textLine(const QString &name, const QString &text, int lineSpacing)
{
    auto *label = new LineLimitedLabel(text, anyLines);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft);
    label->setLineSpacing(lineSpacing);
    return label;
}
} // namespace

KSBootUpView::KSBootUpView(std::function<void()> enable, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_remind(new GuideButton(QStringLiteral("remind"), tr("Remind me later"), QMargins(), {}))
    , m_enable(new GuideButton(QStringLiteral("enable"), tr("Enable \"Open at login\""),
                               QMargins(24, 0, 24, 0),
                               {QStringLiteral("mac-guide-btn-gral"), QStringLiteral("mac-guide-btn-grar"),
                                false, 23, QString(), 0}))
{
    setObjectName(QStringLiteral("KSBootUpView"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    const QString description =
        tr("By enabling Open at login, you'll have Orbel ready to go as soon as you start your Mac.");
    // The width is measured with a font set by hand, which must match the size and weight of
    // #description in the style sheet; otherwise the line may wrap too early or leave a gap.
    QFont descriptionFont = font();
    descriptionFont.setPixelSize(16);
    descriptionFont.setWeight(QFont::Light);
    setFixedWidth(widthFor(QFontMetricsF(descriptionFont).horizontalAdvance(description)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(sideInset, 0, sideInset, 0);
    column->setSpacing(0);

    column->addSpacing(64);
    auto *title = textLine(QStringLiteral("title"), tr("Enjoy Instant Access to ChatGPT"), 0);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(22);
    column->addWidget(textLine(QStringLiteral("description"), description, 6));
    column->addSpacing(14);
    column->addWidget(textLine(QStringLiteral("access"), tr("Access ChatGPT anytime you need it!"), 6));
    column->addSpacing(32);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(24);
    buttons->addStretch();
    m_remind->setFixedHeight(46);
    m_enable->setFixedHeight(46);
    buttons->addWidget(m_remind);
    buttons->addWidget(m_enable);
    // Return goes through the button's own click, so key and mouse take the same path.
    buttons->addWidget(onKeyboardShortcut(this, QKeySequence(Qt::Key_Return),
                                          [this](const QKeySequence &) { m_enable->click(); }));
    column->addLayout(buttons);
    column->addSpacing(40);

    connect(m_remind, &QPushButton::clicked, this, [close] { close(); });
    // The callbacks are captured by value, because the constructor's parameters are gone by the
    // time of a click. Neither is checked for being empty, so callers must pass both.
    connect(m_enable, &QPushButton::clicked, this, [enable, close] {
        enable();
        close();
    });
}

int KSBootUpView::widthFor(qreal descriptionWidth)
{
    return qMin(int(std::ceil(descriptionWidth)) + 2 * sideInset, maxWidth);
}
