/*
 * Builds the toolbar's row and keeps its middle part in step with the pinned prompts. The
 * constructor lays out the fixed buttons and connects them to the model; after that, LiveFetch
 * changes trigger reloadItems(), which throws away the item buttons and makes new ones. Whether
 * the prompt picker is open is held in the manager's showPromptView: the popover follows it and
 * reports its own closing back to it. The view owns the model, while the user is only watched
 * through a QPointer and may be null.
 */
#include "Views/TextTools/SelectScreenTextBarToolView.h"

#include "Core/Prompts/PromptQueries.h"
#include "Foundation/KSParameter.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Views/Prompts/KSPromptIcon.h"
#include "Views/Prompts/OrbelBarPromptView.h"
#include "Views/TextTools/TextBarIcon.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Modifiers/HoverModifer.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int barHeight = 32;
constexpr int itemPadding = 8;
constexpr int iconSide = 16;

// A corner is given only to the logo and the close button: as the row's ends they match the radius
// 6 of the ground that SelectScreenTextBarView paints. Buttons between them stay square.
void addHover(QWidget *view, qreal corner = 0)
{
    auto *hover = new HoverModifer(view);
    hover->setBackground(QStringLiteral("mac-xt"));
    hover->setUnBackground(QStringLiteral("mac-textbar-bg"));
    hover->setCorner(corner);
}

// `tip` is the English key the tip translates.
void addTip(QWidget *view, const QString &tip)
{
    new KSHoverMessgaeViewModeifer(view, SelectScreenTextBarToolView::tipParameters(),
                                   [tip] { return new PromptText(tip); });
}

// `icon` may come without a parent: adding it to the layout makes it a child of the button, which
// then deletes it.
ContentButton *iconButton(const QString &name, QWidget *icon, QSize size, QWidget *parent)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return button;
}
} // namespace

SelectScreenTextBarToolView::SelectScreenTextBarToolView(AIUser *user,
                                                         SelectScreenTextBarToolViewModel *model,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_user(user)
{
    setObjectName(QStringLiteral("SelectScreenTextBarToolView"));
    // From here the model lives and dies with the view, so callers hand over a model they do not
    // delete; it must not be null.
    model->setParent(this);
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_logo = iconButton(QStringLiteral("textBarLogo"),
                        new NamedImageLabel(QStringLiteral("mac-search-logo"), {iconSide, iconSide}),
                        {barHeight, barHeight}, this);
    m_logo->setAccessibleName(tr("Open in chat"));
    addHover(m_logo, 6);
    row->addWidget(m_logo);

    m_itemsRow = new QWidget(this);
    m_itemsLayout = new QHBoxLayout(m_itemsRow);
    m_itemsLayout->setContentsMargins(0, 0, 0, 0);
    m_itemsLayout->setSpacing(0);
    row->addWidget(m_itemsRow);

    m_more = iconButton(QStringLiteral("textBarMore"),
                        new TextBarIcon(QStringLiteral("mac-search-bottom"),
                                        QStringLiteral("mac-textbar-icon"), {iconSide, iconSide}),
                        {30, barHeight}, this);
    m_more->setAccessibleName(tr("More"));
    addHover(m_more);
    addTip(m_more, QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "More")));
    row->addWidget(m_more);

    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("textBarDivider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedSize(1, barHeight);
    ThemedStyleSheet::apply(divider,
                            QStringLiteral("#textBarDivider { background-color: @mac-text-unable-edit; }"));
    row->addWidget(divider);

    m_close = iconButton(QStringLiteral("textBarClose"),
                         new TextBarIcon(QStringLiteral("mac-search-close"),
                                         QStringLiteral("mac-textbar-icon"), {iconSide, iconSide}),
                         {barHeight, barHeight}, this);
    m_close->setAccessibleName(tr("Disable"));
    addHover(m_close, 6);
    addTip(m_close, QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Disable")));
    row->addWidget(m_close);

    // window() is asked at the click, not here, because the view may be placed into its final
    // window after construction.
    connect(m_logo, &QAbstractButton::clicked, model, [this] { m_model->openChat(window()); });
    connect(m_more, &QAbstractButton::clicked, model, &SelectScreenTextBarToolViewModel::toggleMore);
    connect(m_close, &QAbstractButton::clicked, model, &SelectScreenTextBarToolViewModel::toggleCloseMenu);

    m_picker = new KSPopViewModeifer(this, pickerParameters(), [this] { return makePicker(); });
    SelectScreenTextBarManage &manager = model->manager();
    manager.showPromptView.subscribe(this, [this](bool show) { m_picker->setIsPresented(show); });
    // The popover can also close by itself, for instance on a click outside. The manager then has
    // to be told, or its value would go on saying that the picker is open. When the value is
    // already false nothing is sent, which avoids an echo.
    connect(m_picker, &KSPopViewModeifer::isPresentedChanged, this, [this](bool shown) {
        if (!shown && m_model->manager().showPromptView.value())
            m_model->manager().showPromptView.send(false);
    });

    // Without a user or its object context there is nothing to fetch: m_pinned stays null and
    // reloadItems() works from an empty prompt list.
    if (user && user->managedObjectContext()) {
        m_pinned =
            new LiveFetch(user->managedObjectContext(),
                          PromptQueries::pinnedSceneFetchRequest(user, PromptQueries::chatAndAsk()), this);
        // All four signals rebuild the whole row, because one pin added or removed can switch the
        // names on every button on or off.
        connect(m_pinned, &QAbstractItemModel::modelReset, this, &SelectScreenTextBarToolView::reloadItems);
        connect(m_pinned, &QAbstractItemModel::rowsInserted, this, &SelectScreenTextBarToolView::reloadItems);
        connect(m_pinned, &QAbstractItemModel::rowsRemoved, this, &SelectScreenTextBarToolView::reloadItems);
        connect(m_pinned, &QAbstractItemModel::dataChanged, this, &SelectScreenTextBarToolView::reloadItems);
    }
    reloadItems();
}

OrbelBarPromptView *SelectScreenTextBarToolView::picker() const
{
    // Null before makePicker() has built a picker, and again once the popover's content is
    // deleted, since the QPointer clears itself.
    return m_pickerView;
}

KSParameter SelectScreenTextBarToolView::pickerParameters()
{
    KSParameter parameters;
    parameters.id = QLatin1String(SelectScreenTextBarManage::showPromptWindowId);
    parameters.space = 0;
    parameters.offset = QPointF(0, 20);
    parameters.alignment = KSParameter::Alignment::bottom;
    parameters.secondAlignment = KSParameter::SecondAlignment::topOrLeft;
    parameters.popType = KSParameter::PopType::none;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = false;
    parameters.inwardContraction = QPointF(0, 0);
    return parameters;
}

KSParameter SelectScreenTextBarToolView::tipParameters()
{
    KSParameter parameters;
    parameters.space = 5;
    parameters.offset = QPointF(0, 0);
    parameters.alignment = KSParameter::Alignment::top;
    parameters.secondAlignment = KSParameter::SecondAlignment::middle;
    parameters.popType = KSParameter::PopType::tip;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = false;
    parameters.inwardContraction = QPointF(0, 0);
    return parameters;
}

void SelectScreenTextBarToolView::reloadItems()
{
    const QList<SelectScreenTextBarToolViewModel::PinObj> items = SelectScreenTextBarToolViewModel::pinItems(
        m_pinned ? m_pinned->objectsAs<AIPrompt>() : QList<AIPrompt *>());
    // Later: the pins may change while one of these buttons is handling its click.
    for (ContentButton *button : std::as_const(m_itemButtons)) {
        // deleteLater() leaves the button alive until control returns to the event loop, so it is
        // taken out of the layout and hidden now; otherwise old and new buttons would share the
        // row for a moment.
        m_itemsLayout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_itemButtons.clear();
    const bool names = SelectScreenTextBarToolViewModel::showsNames(items);
    for (const SelectScreenTextBarToolViewModel::PinObj &item : items) {
        ContentButton *button = makeItemButton(item, names);
        m_itemsLayout->addWidget(button);
        m_itemButtons.append(button);
    }
    adjustSize();
}

ContentButton *
SelectScreenTextBarToolView::makeItemButton(const SelectScreenTextBarToolViewModel::PinObj &item,
                                            bool showsName)
{
    auto *button = new ContentButton(m_itemsRow);
    button->setObjectName(QStringLiteral("textBarItem-") + item.id);
    button->setFixedHeight(barHeight);
    auto *label = new QHBoxLayout(button);
    // The padding adds 16 to the content's width: a 16-point icon without a name comes to 32, a
    // square as wide as the bar is high.
    label->setContentsMargins(itemPadding, 0, itemPadding, 0);
    label->setSpacing(4);
    if (item.prompt) {
        auto *icon =
            new KSPromptIcon(item.prompt, AppPalette::color(QStringLiteral("mac-text-header")), button);
        // The prompt icon is given a resolved colour, so it has to be looked up again when the
        // look changes. TextBarIcon below gets the colour's name instead.
        OnLookChange::follow(
            icon, [icon] { icon->setRenderColor(AppPalette::color(QStringLiteral("mac-text-header"))); });
        label->addWidget(icon);
    } else if (item.imageName) {
        label->addWidget(new TextBarIcon(*item.imageName, QStringLiteral("mac-textbar-icon"),
                                         {iconSide, iconSide}, button));
    }
    // Ask and Copy are English keys, a prompt's name is its own.
    const QString shown =
        item.prompt ? item.name : QCoreApplication::translate("LocalizedKey", item.name.toUtf8().constData());
    if (showsName) {
        auto *name = new QLabel(shown, button);
        ThemedStyleSheet::apply(
            name, QStringLiteral("QLabel { color: @mac-textbar-icon; font-size: 14px; font-weight: 400; }"));
        label->addWidget(name);
    }
    button->setAccessibleName(shown);
    addHover(button);
    // The raw name rather than `shown`, because PromptText does the translating.
    const QString tip = item.name;
    new KSHoverMessgaeViewModeifer(button, tipParameters(), [tip] { return new PromptText(tip); });
    // `item` refers to a list local to reloadItems() that is gone by the time of a click, so the
    // handler keeps its own copy.
    const SelectScreenTextBarToolViewModel::PinObj copy = item;
    connect(button, &QAbstractButton::clicked, m_model, [this, copy] { m_model->runItem(copy); });
    return button;
}

// Hands over a frame without a parent for the popover to show; m_pickerView is the frame's child
// and goes with it.
QWidget *SelectScreenTextBarToolView::makePicker()
{
    // Without a signed-in user the popover is empty.
    if (!m_user)
        return new QWidget;
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    // Leaves room for the shadow, whose blur radius is 10 and which would be cut off at the
    // frame's edge. The top gets 15 + 6 = 21.
    layout->setContentsMargins(15, 15 + 6, 15, 15);
    m_pickerView = new OrbelBarPromptView(m_user, m_model->promptData(), nullptr, {},
                                          DelayScheduler::mainQueue(), frame);
    auto *shadow = new QGraphicsDropShadowEffect(m_pickerView);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 0);
    shadow->setColor(AppPalette::color(QStringLiteral("textbar-picker-shadow")));
    m_pickerView->setGraphicsEffect(shadow);
    layout->addWidget(m_pickerView);
    // The picker closes through the manager, not the popover: sending false reaches the
    // subscription made in the constructor, which hides the popover, so the manager's value keeps
    // matching what is on screen.
    connect(m_pickerView->model(), &OrbelBarPromptViewModel::showViewChanged, this, [this](bool show) {
        if (!show)
            m_model->manager().showPromptView.send(false);
    });
    return frame;
}
