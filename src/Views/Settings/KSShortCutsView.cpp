/*
 * Lays out the shortcut rows and ties key capture to the page's visibility. One recorder, owned by
 * the model, serves both recorder boxes and the key filter, so the page can end a recording
 * without knowing which row started it. showEvent() starts the model, the filter and the tap
 * listener, and hideEvent() takes them down again. The send key takes its own path: button, pop-up
 * list, model, and back through changed to refresh().
 */
#include "Views/Settings/KSShortCutsView.h"

#include "Foundation/NotificationCenter.h"
#include "Models/Settings/SettingsWindowModel.h"
#include "Models/Settings/ShortcutsPageModel.h"
#include "Views/Settings/KSContentHeader.h"
#include "Views/Settings/ShortCutCell.h"
#include "Views/Settings/ShortcutKeyFilter.h"
#include "Views/Settings/ShortcutRecorderBox.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A leading dot matches the "class" property, for looks shared by several widgets; a # matches a
// single object name. The recording="true" rule depends on a dynamic property of the text.
const char *viewStyle = R"(
#shortcutsPage { background: @setting-ct-light; }
#shortcutsGroup { background: @setting-ct-gp-bg; border-radius: 14px; }
#shortcutsTitle { color: @mac-text-header; font-size: 15px; font-weight: bold; }
.shortcutsRowTitle { color: @mac-text-header; font-size: 14px; }
#restoreDefaults { color: @mac-text-header; font-size: 14px; background: @setting-ct-btn-bg;
                   border: 1px solid @mac-stroke-2; border-radius: 6px; padding: 4px 12px; }
.shortcutBox, #sendKeyBox { background: @setting-ct-btn-bg; border-radius: 6px; }
#shortcutText, #sendKey { color: @mac-black-white; font-size: 14px; background: transparent; border: none;
                          text-align: left; padding: 0; }
#shortcutText[recording="true"] { color: @mac-premium; }
#shortcutClear { background: transparent; border: none; }
#sendKeyList { background: @setting-ct-border; border: 1px solid @setting-ct-border; border-radius: 4px; }
)";

QLabel *rowTitle(const QString &text)
{
    auto *label = new QLabel(text);
    // Qt style sheets compare this property with the dot selectors, so the string has to equal the
    // one in viewStyle.
    label->setProperty("class", QStringLiteral("shortcutsRowTitle"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Returns a layout without a parent; the caller passes it to addLayout(), which takes it over. The
// stretch pushes the two widgets to opposite edges.
QHBoxLayout *row(QWidget *left, QWidget *right)
{
    auto *line = new QHBoxLayout;
    line->addWidget(left);
    line->addStretch();
    line->addWidget(right);
    return line;
}
} // namespace

// The key filter is only created here. It is installed when the page is shown, so a page that was
// built but never displayed takes no keys.
KSShortCutsView::KSShortCutsView(ShortcutsPageModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_filter(new ShortcutKeyFilter(model.recorder(), this))
    , m_sendKey(new QPushButton)
{
    setObjectName(QStringLiteral("shortcutsPage"));
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new KSContentHeader(tr("Shortcuts")));

    auto *group = new QWidget;
    group->setObjectName(QStringLiteral("shortcutsGroup"));
    group->setAttribute(Qt::WA_StyledBackground);
    auto *rows = new QVBoxLayout(group);
    rows->setContentsMargins(16, 14, 16, 16);
    rows->setSpacing(12);
    auto *title = new QLabel(tr("Shortcuts"));
    title->setObjectName(QStringLiteral("shortcutsTitle"));
    auto *restore = new QPushButton(tr("Restore default shortcuts"));
    restore->setObjectName(QStringLiteral("restoreDefaults"));
    restore->setAutoDefault(false);
    restore->setCursor(Qt::PointingHandCursor);
    rows->addLayout(row(title, restore));
    // Both boxes get the same recorder, and the Row value tells it which shortcut a box stands
    // for.
    rows->addLayout(row(rowTitle(tr("Open Orbel")),
                        new ShortcutRecorderBox(model.recorder(), ShortcutRecorder::Row::orbel)));
    rows->addLayout(row(rowTitle(tr("Quick Ask")),
                        new ShortcutRecorderBox(model.recorder(), ShortcutRecorder::Row::ask)));

    auto *sendBox = new QWidget;
    sendBox->setObjectName(QStringLiteral("sendKeyBox"));
    sendBox->setAttribute(Qt::WA_StyledBackground);
    sendBox->setFixedSize(198, 34);
    auto *sendRow = new QHBoxLayout(sendBox);
    sendRow->setContentsMargins(12, 0, 14, 0);
    m_sendKey->setObjectName(QStringLiteral("sendKey"));
    m_sendKey->setAutoDefault(false);
    m_sendKey->setCursor(Qt::PointingHandCursor);
    sendRow->addWidget(m_sendKey);
    sendRow->addStretch();
    auto *chevron = new QLabel(QStringLiteral("▾"));
    sendRow->addWidget(chevron);
    rows->addLayout(row(rowTitle(tr("Send Message")), sendBox));

    auto *inset = new QHBoxLayout;
    inset->setContentsMargins(16, 0, 16, 0);
    inset->addWidget(group);
    page->addLayout(inset);
    page->addStretch();

    KSParameter parameters;
    parameters.id = QStringLiteral("shortcutsSendKeyList");
    parameters.space = 4;
    parameters.alignment = KSParameter::Alignment::bottom;
    parameters.secondAlignment = KSParameter::SecondAlignment::topOrLeft;
    parameters.closeWhenOutsideWindowClick = true;
    // The list belongs to the whole box, not just to the button in it. Its content comes from a
    // function, so the marked cell reflects the model's choice at the time the list is built.
    m_sendList = new KSPopViewModeifer(sendBox, parameters, [this] { return buildSendKeyList(); });

    connect(restore, &QPushButton::clicked, this, [this] { m_model.restoreDefaults(); });
    connect(m_sendKey, &QPushButton::clicked, this, [this] { m_sendList->setIsPresented(true); });
    connect(&m_model, &ShortcutsPageModel::changed, this, &KSShortCutsView::refresh);
    refresh();
}

// Once this destructor has run, a hide event no longer reaches this class's hideEvent(), so the
// filter and the listener are released here too. After an ordinary hide, m_tap is empty and
// disconnecting it has no effect.
KSShortCutsView::~KSShortCutsView()
{
    m_filter->remove();
    QObject::disconnect(m_tap);
}

// The loop creates the Enter cell first and the Command cell second, and marks the one equal to
// the model's setting. With sendUsesCommand() true, the first compares true with false and stays
// plain, while the second is marked.
QWidget *KSShortCutsView::buildSendKeyList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("sendKeyList"));
    list->setAttribute(Qt::WA_StyledBackground);
    list->setFixedWidth(220);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    for (const bool useCommand : {false, true}) {
        auto *cell = new ShortCutCell(ShortcutsPageModel::sendText(useCommand), m_model.sendUsesCommand() == useCommand);
        cell->setObjectName(useCommand ? QStringLiteral("sendKeyCommand") : QStringLiteral("sendKeyEnter"));
        connect(cell, &ShortCutCell::clicked, this, [this, useCommand] {
            m_sendList->setIsPresented(false);
            m_model.chooseSendKey(useCommand);
        });
        column->addWidget(cell);
    }
    return list;
}

// Only the send key's text is copied here; the recorder boxes were given the recorder itself.
void KSShortCutsView::refresh()
{
    m_sendKey->setText(m_model.sendText());
}

void KSShortCutsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model.appear();
    m_filter->install();
    // Show events can repeat without a hide between them from this page's view; the check keeps a
    // single listener, so one tap cancels once.
    if (!m_tap) {
        m_tap = connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                        [this](const QString &name, const QVariant &) {
                            // The signal carries every notification posted in the program, so
                            // other names must be ignored.
                            if (name == QLatin1String(SettingsWindowModel::tapActionName))
                                m_model.recorder().cancelRecording();
                        });
    }
}

// Undoes showEvent() in reverse, with the filter first, so that no key reaches the recorder while
// the model winds down. Clearing m_tap lets the next show connect again.
void KSShortCutsView::hideEvent(QHideEvent *event)
{
    m_filter->remove();
    QObject::disconnect(m_tap);
    m_tap = {};
    m_model.disappear();
    QWidget::hideEvent(event);
}

// Receives presses that no control on the page accepted. The base call ignores the event, so it
// travels on to the parent, where the settings view can end text editing as well.
void KSShortCutsView::mousePressEvent(QMouseEvent *event)
{
    m_model.recorder().cancelRecording();
    QWidget::mousePressEvent(event);
}
