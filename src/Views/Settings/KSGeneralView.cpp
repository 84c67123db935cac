/*
 * Lays out the general settings as a scrolling column of cards and ties their controls to a
 * GeneralPageModel. A user's action calls a setter of the model, and the model's changed signal
 * runs refresh, which sets every control from the model again. The two directions must stay apart:
 * switches report clicks only, and the slider is silenced while refresh moves it. Showing and
 * hiding the page is passed on to the model.
 */
#include "Views/Settings/KSGeneralView.h"

#include "Models/Settings/GeneralPageModel.h"
#include "Views/Settings/KSContentHeader.h"
#include "Views/Settings/TextToolBlackListView.h"
#include "Widgets/Buttons/ToggleSwitch.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The dotted selectors match the dynamic `class` property that the helpers below set. A rule by
// object name outranks them, which is how the text tools title gets its own colour.
const char *viewStyle = R"(
#generalPage, #generalColumn { background: @mac-setting-bg2; }
#generalPage QScrollArea { background: transparent; border: none; }
.settingCard { background: @mac-setting-bg3; border-radius: 14px; }
.cardTitle { color: @mac-black-white; font-size: 15px; font-weight: bold; }
#cardTitle-textTools { color: @mac-text-header; }
.cardDescription { color: @mac-text-subtitle5; font-size: 12px; }
.themeChoice { color: @mac-black-white; font-size: 14px; background: transparent; border: none; padding: 2px; }
.sizeLetter { color: @mac-text-subtitle5; }
#sizeSample { color: @mac-black-white; }
#sizeSlider::groove:horizontal { height: 4px; background: @mac-stroke-2; border-radius: 2px; }
#sizeSlider::sub-page:horizontal { height: 4px; background: @mac-main-default; border-radius: 2px; }
#sizeSlider::handle:horizontal { width: 14px; height: 14px; margin: -6px 0; border-radius: 8px;
    background: @mac-main; border: 1px solid @mac-stroke-2; }
)";

// `className` picks the shared rule and `name` singles out one label. Both are set before the
// label is first shown, so the style finds them when it is applied.
QLabel *text(const QString &name, const QString &className, const QString &content)
{
    auto *label = new QLabel(content);
    label->setObjectName(name);
    label->setProperty("class", className);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget *card(const QString &name)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    widget->setProperty("class", QStringLiteral("settingCard"));
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

// The lower margin of 16 is the card's own bottom padding, as switchCard leaves its column without
// margins.
QLabel *description(const QString &content)
{
    QLabel *label = text(QStringLiteral("cardDescription"), QStringLiteral("cardDescription"), content);
    label->setWordWrap(true);
    label->setContentsMargins(16, 0, 16, 16);
    return label;
}
} // namespace

// The switches, the slider and the sample are created without parents and adopted by the cards
// that place them. The signals are connected before the closing refresh, so that call already
// relies on the guards against writing back.
KSGeneralView::KSGeneralView(GeneralPageModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_sidebar(new ToggleSwitch)
    , m_textTools(new ToggleSwitch)
    , m_openAtLogin(new ToggleSwitch)
    , m_blackList(new TextToolBlackListView(model))
    , m_size(new QSlider(Qt::Horizontal))
    , m_sample(new QLabel(tr("Your chat text size will appear like this.")))
{
    setObjectName(QStringLiteral("generalPage"));
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new KSContentHeader(tr("General")));

    auto *scroll = new QScrollArea;
    // The column follows the width of the view, so the descriptions wrap instead of being cut off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This hides the bar only; the wheel still scrolls the page when the cards are taller than the
    // window.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("generalColumn"));
    auto *cards = new QVBoxLayout(column);
    cards->setContentsMargins(16, 0, 16, 0);
    cards->setSpacing(16);

    m_sidebar->setObjectName(QStringLiteral("sidebarSwitch"));
    m_textTools->setObjectName(QStringLiteral("textToolsSwitch"));
    m_openAtLogin->setObjectName(QStringLiteral("openAtLoginSwitch"));
    m_blackList->setObjectName(QStringLiteral("textToolBlackList"));
    cards->addWidget(appearanceCard());
    cards->addWidget(switchCard(
        QStringLiteral("sidebar"), tr("Sidebar"),
        tr("When enabled, you can hover to the edge of your screen to start a quick chat."), m_sidebar));
    cards->addWidget(switchCard(QStringLiteral("textTools"), tr("Quick text tools"),
                                tr("When enabled, a text selection menu with quick actions will be displayed."),
                                m_textTools, m_blackList));
    cards->addWidget(switchCard(
        QStringLiteral("openAtLogin"), tr("Open at login"),
        tr("When enabled, Orbel will open automatically when you log into your computer."), m_openAtLogin));
    cards->addWidget(sizeCard());
    cards->addStretch();
    scroll->setWidget(column);
    page->addWidget(scroll, 1);

    // clicked comes from the user and not from setChecked, so refresh can set the switches without
    // calling the model's setters.
    connect(m_sidebar, &QAbstractButton::clicked, this, [this](bool on) { m_model.setSidebarEnabled(on); });
    connect(m_textTools, &QAbstractButton::clicked, this, [this](bool on) { m_model.setTextToolsEnabled(on); });
    connect(m_openAtLogin, &QAbstractButton::clicked, this, [this](bool on) { m_model.setOpenAtLogin(on); });
    // valueChanged covers dragging, keys and clicks on the groove, but setValue in the program as
    // well, which is why refresh blocks the slider's signals.
    connect(m_size, &QSlider::valueChanged, this, [this](int position) {
        m_model.setContentSize(sliderToSize(position));
    });
    connect(&m_model, &GeneralPageModel::changed, this, &KSGeneralView::refresh);
    refresh();
}

// The inverse of sliderToSize, rounded to the nearest step: 16 gives 2, and 15 gives 1.5 and so 2
// as well. The result is not limited here: 22 gives 5, which the slider's range cuts to 4.
int KSGeneralView::sizeToSlider(float size)
{
    return qRound((size - 12) / 2);
}

// Each position is worth two points from 12 up: position 3 gives 18.
float KSGeneralView::sliderToSize(int position)
{
    return 12 + 2 * float(position);
}

QWidget *KSGeneralView::appearanceCard()
{
    QWidget *box = card(QStringLiteral("appearanceCard"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    QLabel *title = text(QStringLiteral("cardTitle-appearance"), QStringLiteral("cardTitle"), tr("Appearance"));
    title->setContentsMargins(16, 16, 16, 16);
    column->addWidget(title);
    auto *choices = new QHBoxLayout;
    choices->setContentsMargins(16, 0, 16, 0);
    choices->setSpacing(24);
    const QStringList names{tr("Light"), tr("Dark"), tr("Auto (follow system)")};
    // The index is the value passed to chooseAppearance and compared with theme() in refresh: 0
    // light, 1 dark, 2 auto. Changing the order of the names would change what each stored value
    // means. The buttons hold no checked state; the icon set by refresh is the only mark.
    for (int value = 0; value < names.size(); ++value) {
        auto *choice = new QToolButton;
        choice->setObjectName(QStringLiteral("theme-%1").arg(value));
        choice->setProperty("class", QStringLiteral("themeChoice"));
        choice->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        choice->setText(QStringLiteral(" ") + names.at(value)); // 8 points from the mark with the icon's gap
        choice->setIconSize(QSize(16, 16));
        choice->setCursor(Qt::PointingHandCursor);
        choice->setFocusPolicy(Qt::StrongFocus);
        connect(choice, &QToolButton::clicked, this, [this, value] { m_model.chooseAppearance(value); });
        m_themes.append(choice);
        choices->addWidget(choice);
    }
    choices->addStretch();
    column->addLayout(choices);
    return box;
}

// Builds a card from a title, a switch and a description. `below` is an optional widget under the
// description; with it the title row takes its height from its content and 16-point margins,
// without it the row is fixed at 52. The switch is connected by the constructor, not here.
QWidget *KSGeneralView::switchCard(const QString &name, const QString &title, const QString &descriptionText,
                                   ToggleSwitch *toggle, QWidget *below)
{
    QWidget *box = card(name + QStringLiteral("Card"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->addWidget(text(QStringLiteral("cardTitle-") + name, QStringLiteral("cardTitle"), title));
    row->addStretch();
    row->addWidget(toggle);
    auto *rowBox = new QWidget;
    // The title and the switch were added to a layout without a widget; this call makes rowBox
    // their parent.
    rowBox->setLayout(row);
    if (below) {
        row->setContentsMargins(16, 16, 16, 16);
    } else {
        row->setContentsMargins(16, 0, 16, 0);
        rowBox->setFixedHeight(52);
    }
    column->addWidget(rowBox);
    column->addWidget(description(descriptionText));
    if (below)
        column->addWidget(below);
    return box;
}

// The two letters show the ends of the range, 12 and 20 pixels. Their sizes are set through the
// font, which works because the sizeLetter rule gives a colour only: a font-size there would
// override them.
QWidget *KSGeneralView::sizeCard()
{
    QWidget *box = card(QStringLiteral("sizeCard"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *title = text(QStringLiteral("cardTitle-size"), QStringLiteral("cardTitle"), tr("Chat text size"));
    title->setContentsMargins(16, 16, 16, 16);
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 16);
    row->setSpacing(16);
    QLabel *small = text(QStringLiteral("sizeSmall"), QStringLiteral("sizeLetter"), QStringLiteral("A"));
    QFont smallFont = small->font();
    smallFont.setPixelSize(12);
    small->setFont(smallFont);
    QLabel *large = text(QStringLiteral("sizeLarge"), QStringLiteral("sizeLetter"), QStringLiteral("A"));
    QFont largeFont = large->font();
    largeFont.setPixelSize(20);
    large->setFont(largeFont);
    m_size->setObjectName(QStringLiteral("sizeSlider"));
    m_size->setRange(0, 4); // 12, 14, 16, 18, 20
    // The default page step of 10 would jump from one end of this range to the other.
    m_size->setPageStep(1);
    m_size->setFixedWidth(265 - 2 * 16);
    // The visible title is a separate label that is not tied to the slider, so a screen reader
    // needs the name here.
    m_size->setAccessibleName(tr("Chat text size"));
    row->addWidget(small);
    row->addWidget(m_size);
    row->addWidget(large);
    row->addStretch();
    column->addLayout(row);
    m_sample->setObjectName(QStringLiteral("sizeSample"));
    m_sample->setTextFormat(Qt::PlainText);
    m_sample->setMinimumHeight(14);
    m_sample->setContentsMargins(16, 0, 16, 16);
    column->addWidget(m_sample);
    return box;
}

// Sets every control from the model, so a change made elsewhere or not accepted by the model shows
// as it really is.
void KSGeneralView::refresh()
{
    for (int value = 0; value < m_themes.size(); ++value) {
        m_themes.at(value)->setIcon(NamedImage::icon(value == m_model.theme() ? QStringLiteral("ic_check")
                                                                               : QStringLiteral("ic_check_default")));
    }
    m_sidebar->setChecked(m_model.sidebarEnabled());
    m_textTools->setChecked(m_model.textToolsEnabled());
    m_openAtLogin->setChecked(m_model.openAtLogin());
    // The list belongs to the text tools and takes no room in the card while they are off.
    m_blackList->setVisible(m_model.textToolsEnabled());
    {
        // Without the blocker a stored size between two steps would be overwritten just by showing
        // it: 15 moves the slider to 2, and valueChanged would then store 16. The inner braces end
        // the block right after the move.
        const QSignalBlocker quiet(m_size);
        m_size->setValue(sizeToSlider(m_model.contentSize()));
    }
    QFont sampleFont = m_sample->font();
    // The sample follows the model's size and not the slider's position, so a size of 15 is shown
    // as 15. The pixel size is a whole number, hence the rounding.
    sampleFont.setPixelSize(qRound(m_model.contentSize()));
    m_sample->setFont(sampleFont);
}

// appear and disappear come in pairs, and more than once in the page's life: minimising and
// restoring the window also sends hide and show events.
void KSGeneralView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model.appear();
}

void KSGeneralView::hideEvent(QHideEvent *event)
{
    m_model.disappear();
    QWidget::hideEvent(event);
}
