/*
 * Builds the input-access guide as two stacked pages: page 0 lists the steps, page 1 reports
 * success. Both are built in the constructor, and the two action buttons are created before them
 * because the page builders place and size them. Showing the view starts the model's poll; the
 * model's successChanged signal then selects the page from showSuccess(). The buttons do no work
 * of their own: they call the functions handed in.
 */
#include "Views/Guides/KSGuideViewAccessibility.h"

#include "Models/Guides/AccessibilityGuideModel.h"
#include "Views/Guides/AppIconDragSource.h"
#include "Views/Guides/GuideButton.h"
#include "Views/Guides/QLImage.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// The selectors match object names set in the code below, so renaming a widget there silently
// drops its styling. "#openSettings QLabel#title" reaches the title label inside a GuideButton.
const char *viewStyle = R"(
#KSGuideViewAccessibility { background: @mac-bg-dark2; }
#stepsTitle, #successTitle { color: @mac-black-white; font-size: 20px; font-weight: 900; }
#stepsDescription { color: @mac-text-time; font-size: 14px; font-weight: 300; }
#stepOne, #stepTwo { background: @mac-guide-block-bg; border-radius: 20px; }
#stepOneText, #dragMessage { color: @mac-guide-desc; font-size: 12px; }
#dragIt { color: @guide_pointer; font-size: 12px; }
#note { color: @mac-guide-esc-text; font-size: 12px; }
#successLine { color: @mac-black-white; font-size: 16px; }
#openSettings QLabel#title { color: @mac-text-userchat; font-size: 12px; }
#gotIt QLabel#title { color: @mac-text-userchat; font-size: 16px; }
)";

// Plain text keeps characters such as "<" in a translation from being read as markup. A `maxWidth`
// of 0 sets no limit. The label has no parent until a layout adopts it.
QLabel *text(const QString &name, const QString &content, int maxWidth = 0)
{
    auto *label = new QLabel(content);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (maxWidth > 0)
        label->setMaximumWidth(maxWidth);
    return label;
}

// The empty size asks for no particular size. `ratio` is read once, when the page is built, so the
// pixmap is not reloaded if the window later moves to a screen with another scale.
QLabel *image(const QString &name, qreal ratio)
{
    auto *label = new QLabel;
    label->setPixmap(NamedImage::pixmap(name, QSize(), ratio));
    return label;
}

// Gives both action buttons the same leading-to-trailing gradient and insets, so they differ in
// name, title and radius. GuideButton caps the radius at half the button's shorter side: 20 is
// exactly half of the 40 set for "openSettings", and 23 half of the 46 set for "gotIt".
GuideButton *gradientButton(const QString &name, const QString &title, int radius)
{
    return new GuideButton(name, title, QMargins(20, 10, 20, 10),
                           {QStringLiteral("mac-guide-btn-gral"), QStringLiteral("mac-guide-btn-grar"), false,
                            qreal(radius), QString(), 0});
}
} // namespace

KSGuideViewAccessibility::KSGuideViewAccessibility(AccessibilityGuideModel &model, const QString &languageCode,
                                                   std::function<void()> openSettings, std::function<void()> done,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_pages(new QStackedLayout(this))
    , m_open(gradientButton(QStringLiteral("openSettings"), tr("Open Accessibility Settings"), 20))
    , m_gotIt(gradientButton(QStringLiteral("gotIt"), tr("Got it"), 23))
{
    setObjectName(QStringLiteral("KSGuideViewAccessibility"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute turns
    // it on.
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    // The order matters: the steps page must be index 0 and the success page index 1, since
    // showsSuccess and the successChanged handler use those numbers.
    m_pages->addWidget(stepsPage(languageCode));
    m_pages->addWidget(successPage());
    // An empty function is allowed and makes the button do nothing.
    connect(m_open, &QPushButton::clicked, this, [openSettings] {
        if (openSettings)
            openSettings();
    });
    connect(m_gotIt, &QPushButton::clicked, this, [done] {
        if (done)
            done();
    });
    connect(&m_model, &AccessibilityGuideModel::successChanged, this, [this] {
        m_pages->setCurrentIndex(m_model.showSuccess() ? 1 : 0);
        // With the focus on "Got it", the success page can be confirmed from the keyboard. This
        // has to follow the page switch, as the button is hidden until its page is current.
        m_gotIt->setFocus();
    });
}

bool KSGuideViewAccessibility::showsSuccess() const
{
    // The current page is itself the state; no separate flag has to be kept in step with it.
    return m_pages->currentIndex() == 1;
}

void KSGuideViewAccessibility::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Polling starts when the view is shown, not when it is built. Once the success page is up,
    // showing the view again does not ask for another poll.
    if (!showsSuccess())
        m_model.startPoll();
}

QWidget *KSGuideViewAccessibility::stepsPage(const QString &languageCode)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("stepsPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 0, 32, 32);
    column->setSpacing(0);
    // 64 is the two side margins of 32, so the content itself is `stepsWidth` wide.
    page->setFixedWidth(stepsWidth + 64);

    QLabel *title = text(QStringLiteral("stepsTitle"), tr("Quick Text Tools Require Accessibility Permission"));
    column->addWidget(title);
    column->addSpacing(16);
    column->addWidget(text(QStringLiteral("stepsDescription"),
                           tr("Enabling Text Tools lets you perform actions like translation, summarization, and "
                              "rewriting with a simple text selection. To enable the feature, follow steps below.")));
    column->addSpacing(24);

    auto *stepOne = new QWidget;
    stepOne->setObjectName(QStringLiteral("stepOne"));
    stepOne->setAttribute(Qt::WA_StyledBackground);
    auto *oneRow = new QHBoxLayout(stepOne);
    oneRow->setContentsMargins(16, 16, 16, 16);
    oneRow->setSpacing(16);
    oneRow->addWidget(image(QStringLiteral("guide_step_1"), devicePixelRatioF()));
    // The stretch of 1 gives the text all the spare width, which pushes the button to the right,
    // where the text says it is.
    oneRow->addWidget(text(QStringLiteral("stepOneText"), tr("Click the button on the right 👉")), 1);
    m_open->setFixedHeight(40);
    oneRow->addWidget(m_open);
    column->addWidget(stepOne);
    column->addSpacing(16);

    auto *stepTwo = new QWidget;
    stepTwo->setObjectName(QStringLiteral("stepTwo"));
    stepTwo->setAttribute(Qt::WA_StyledBackground);
    auto *twoRow = new QHBoxLayout(stepTwo);
    twoRow->setContentsMargins(16, 16, 46, 16);
    QLabel *stepImage = image(QStringLiteral("guide_step_2"), devicePixelRatioF());
    twoRow->addWidget(stepImage, 0, Qt::AlignTop);
    twoRow->addSpacing(8);
    // The quoted phrase is translated apart from its sentence and carries a line break at each
    // end. The sentence marks its place with "%@", which translations have to keep.
    const QString phrase = QLatin1Char('\n') +
                           tr("\"Allow the following applications to control your computer\"") +
                           QLatin1Char('\n');
    auto *message = new QLabel(AccessibilityGuideModel::dragMessageHtml(
        tr("Drag Orbel icon into the %@ list in the Accessibility settings window."), phrase));
    message->setObjectName(QStringLiteral("dragMessage"));
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    message->setFixedWidth(314);
    // A minimum, not a fixed height: the room reserved depends on the language, and longer text
    // can still grow beyond it.
    message->setMinimumHeight(AccessibilityGuideModel::messageHeight(languageCode));
    message->setContentsMargins(0, 6, 0, 0);
    twoRow->addWidget(message);
    // Takes up the spare width, so the icon column stays at the right edge.
    twoRow->addStretch();
    auto *iconColumn = new QVBoxLayout;
    iconColumn->setSpacing(0);
    iconColumn->addWidget(new AppIconDragSource, 0, Qt::AlignHCenter);
    iconColumn->addWidget(image(QStringLiteral("guide_pointer"), devicePixelRatioF()), 0, Qt::AlignHCenter);
    auto *dragIt = new QLabel(tr("Drag it"));
    dragIt->setObjectName(QStringLiteral("dragIt"));
    iconColumn->addWidget(dragIt, 0, Qt::AlignHCenter);
    twoRow->addLayout(iconColumn);
    column->addWidget(stepTwo);
    column->addSpacing(24);

    QLabel *note = text(QStringLiteral("note"),
                        tr("📍 If Orbel is already in the Allow list but disabled,  just turn on the switch for "
                           "Orbel."));
    // Fades the whole label, emoji included, which a text colour alone would not do. The label
    // takes ownership of the effect.
    auto *fade = new QGraphicsOpacityEffect(note);
    fade->setOpacity(0.6);
    note->setGraphicsEffect(fade);
    column->addWidget(note);
    // Both pages share the stack's size; if the success page is the taller, the extra height
    // gathers here at the bottom.
    column->addStretch();
    return page;
}

QWidget *KSGuideViewAccessibility::successPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("successPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(48, 0, 48, 12);
    column->setSpacing(0);
    QLabel *title = text(QStringLiteral("successTitle"), tr("Quick Text Tools Successfully Enabled"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(12);
    QLabel *line = text(QStringLiteral("successLine"), tr("You can now select any text to use this feature."));
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    column->addSpacing(20);
    const QString gif = QStringLiteral(":/images/welcome2.gif");
    // The same resource has two spellings: QFile takes ":/images/welcome2.gif", while the URL
    // needs "qrc:/images/welcome2.gif". When the animation is not built in, its spacing is left
    // out too, and the button follows the text directly.
    if (QFile::exists(gif)) {
        auto *media = new QLImage(QUrl(QStringLiteral("qrc") + gif));
        media->setFixedSize(419, 227);
        media->setCornerRadius(10);
        column->addWidget(media, 0, Qt::AlignHCenter);
        column->addSpacing(24);
    }
    m_gotIt->setFixedHeight(46);
    column->addWidget(m_gotIt, 0, Qt::AlignHCenter);
    return page;
}
