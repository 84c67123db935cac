/*
 * Builds and drives a list row that shows a contact, selects its chat and offers its context menu.
 * The constructor lays out the avatar and two text lines, then fills them through refresh, which
 * also runs on each property change of the contact. Clicks and Return both end in selectRow, which
 * hands over to PeopleListCellModel and re-reads the focus. That model also decides names, menu
 * entries and deletion, while this code only presents them. The contact is a guarded pointer, so
 * code that runs later has to expect it to be null.
 */
#include "Views/Home/PeopleListCell.h"

#include "Models/Home/PeopleListCellModel.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"
#include "Views/Common/AvatarView.h"
#include "Views/Home/HomeViewSeams.h"
#include "Widgets/ElidedLabel.h"
#include "Widgets/KSAlertView.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/TemplateImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
constexpr qreal cornerRadius = 8;
constexpr int sidePadding = 12;
constexpr int menuIconSize = 16;

// `%1` receives the entry's colour name, so "mac-text-header" would give `@mac-text-header`. The
// `active` property is set by the hover handler in contextMenu, so keyboard movement highlights an
// entry like the pointer does.
const char *menuEntryStyle = R"(
QWidget#menuEntry { border-radius: 4px; background: @clear; }
QWidget#menuEntry:hover, QWidget#menuEntry[active="true"] { background: @mac-bg-hover; }
QLabel#menuText { color: @%1; font-size: 12px; }
)";

// Gives the text that refresh compares to notice a new avatar. A group yields the constant
// "group", so its picture is set once and not again on later property changes.
QString storedAvatar(const AIDataContact *contact)
{
    if (dynamic_cast<const AIDataChatGroup *>(contact))
        return QStringLiteral("group");
    return contact->value(QStringLiteral("avatar")).toString();
}

// An icon that is no template, or that could not be found, is returned as it is. Others are
// recoloured with the entry's palette colour.
QPixmap menuIcon(const PeopleListCellModel::MenuEntry &entry, qreal ratio)
{
    const QSize size(menuIconSize, menuIconSize);
    const QPixmap own = NamedImage::pixmap(entry.icon, size, ratio);
    if (!entry.templateIcon || own.isNull())
        return own;
    QPixmap tinted =
        QPixmap::fromImage(TemplateImage::tinted(own.toImage(), AppPalette::color(entry.color), size, ratio));
    // The ratio has to be on the pixmap itself: at a ratio of 2, 32 pixels then draw as 16 points
    // instead of 32.
    tinted.setDevicePixelRatio(ratio);
    return tinted;
}

// A window-modal sheet over `parent` holding what `make` gives; it deletes itself when it closes.
QDialog *openSheet(QWidget *parent, const std::function<QWidget *(QWidget *)> &make)
{
    auto *dialog = new WindowSheet(parent);
    dialog->setContent(make(dialog));
    dialog->show();
    return dialog;
}

// Wraps a styled icon and text in a widget action, because a style sheet can then colour each
// entry on its own. The menu owns the action, and the action takes over the widget through
// setDefaultWidget.
QWidgetAction *addMenuEntry(QMenu *menu, const PeopleListCellModel::MenuEntry &entry)
{
    auto *action = new QWidgetAction(menu);
    action->setText(entry.text);
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("menuEntry"));
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(10, 5, 14, 5);
    row->setSpacing(6);
    auto *icon = new QLabel;
    icon->setPixmap(menuIcon(entry, menu->devicePixelRatioF()));
    auto *text = new QLabel(entry.text);
    text->setObjectName(QStringLiteral("menuText"));
    text->setTextFormat(Qt::PlainText);
    row->addWidget(icon);
    row->addWidget(text);
    row->addStretch();
    ThemedStyleSheet::apply(widget, QString::fromLatin1(menuEntryStyle).arg(entry.color));
    action->setDefaultWidget(widget);
    menu->addAction(action);
    return action;
}
} // namespace

// The one shared set of makers, created empty on the first call. It is returned by reference, so
// what start-up code assigns here is what contextMenu and setShowProfile read later.
PeopleListCell::Sheets &PeopleListCell::sheets()
{
    static Sheets registered;
    return registered;
}

// `contact` and the environment's dispatch may each be null; the matching connection is then left
// out. The child widgets start without a parent and get one when their layouts are installed on
// the row.
PeopleListCell::PeopleListCell(AIDataContact *contact, const ChatListEnvironment &environment,
                               Tab selectedIndex, QWidget *parent)
    : QAbstractButton(parent)
    , m_contact(contact)
    , m_environment(environment)
    , m_selectedIndex(selectedIndex)
    , m_avatar(new AvatarView)
    , m_name(new ElidedLabel(15, QStringLiteral("mac-text-header")))
    , m_subtitle(new ElidedLabel(12, QStringLiteral("mac-text-subtitle")))
{
    setObjectName(QStringLiteral("PeopleListCell"));
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_avatar->setFixedSize(avatarSize, avatarSize);
    m_avatar->setCornerRadius(avatarSize / 2.0);
    m_avatar->setBackgroundColorName(QStringLiteral("mac-botAvatar-bg"));
    m_name->setObjectName(QStringLiteral("name"));
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    // The children let mouse events through, so a press on the avatar or a label still reaches the
    // button and counts as a click on the row.
    for (QWidget *child : {static_cast<QWidget *>(m_avatar), static_cast<QWidget *>(m_name),
                           static_cast<QWidget *>(m_subtitle)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(6);
    // The two lines stay together, centred in the row's height.
    texts->addStretch();
    texts->addWidget(m_name);
    texts->addWidget(m_subtitle);
    texts->addStretch();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(sidePadding, 0, sidePadding, 0);
    row->setSpacing(8);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);

    connect(this, &QAbstractButton::clicked, this, &PeopleListCell::selectRow);
    if (m_contact)
        connect(m_contact, &ManagedObject::propertyChanged, this, &PeopleListCell::refresh);
    if (m_environment.selectDispatch)
        connect(m_environment.selectDispatch, &ListViewSelectDispatch::commandChanged, this,
                &PeopleListCell::updateFocus);
    refresh();
    updateFocus();
}

QString PeopleListCell::nameText() const
{
    return m_name->text();
}

// Tests isHidden rather than isVisible: a row that is not on screen yet still reports its second
// line, because only an explicit hide counts.
std::optional<QString> PeopleListCell::subtitleText() const
{
    if (m_subtitle->isHidden())
        return std::nullopt;
    return m_subtitle->text();
}

void PeopleListCell::refresh()
{
    if (!m_contact)
        return;
    m_name->setText(PeopleListCellModel::displayName(m_contact));
    const std::optional<QString> subtitle = PeopleListCellModel::subtitle(m_contact, m_selectedIndex);
    // A missing subtitle hides the line and lets the name centre alone, while an empty but present
    // one keeps its place.
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setHidden(!subtitle);
    const QString avatar = storedAvatar(m_contact);
    // Any property change of the contact ends up here, so the avatar is handed over again only
    // when its stored text differs from the last one.
    if (avatar != m_avatarText) {
        m_avatarText = avatar;
        if (dynamic_cast<AIDataChatGroup *>(m_contact.data()))
            m_avatar->setAvatar(AvatarObj::name(QStringLiteral("logo-groupchat")));
        else if (auto *bot = dynamic_cast<AIDataChatPeople *>(m_contact.data()))
            m_avatar->setAvatar(bot->avatar());
        else
            m_avatar->setAvatar(std::nullopt);
    }
    update();
}

void PeopleListCell::updateFocus()
{
    const bool focus = PeopleListCellModel::isFocus(m_contact, m_environment.selectDispatch, m_selectedIndex);
    // Leaving early on an unchanged state spares the repaint, since every row connected to the
    // dispatch is called for each of its changes.
    if (focus == m_isFocus)
        return;
    m_isFocus = focus;
    update();
}

void PeopleListCell::selectRow()
{
    PeopleListCellModel::selectRow(m_contact, m_environment, m_selectedIndex);
    // Read at once rather than left to commandChanged, which is not connected when the environment
    // has no dispatch.
    updateFocus();
}

// Builds a new menu on each call from the entries the model offers for this contact and tab. The
// caller must dispose of it or leave it to the row, which is its parent.
QMenu *PeopleListCell::contextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("peopleListCellMenu"));
    QPointer<PeopleListCell> self(this);
    for (const PeopleListCellModel::MenuEntry &entry :
         PeopleListCellModel::menu(m_contact, m_selectedIndex)) {
        if (entry.item == PeopleListCellModel::MenuItem::botInfo && !sheets().profile)
            continue;
        QWidgetAction *action = addMenuEntry(menu, entry);
        if (entry.item == PeopleListCellModel::MenuItem::botInfo) {
            connect(action, &QAction::triggered, this, [self] {
                if (self)
                    self->setShowProfile(true);
            });
        } else if (entry.item == PeopleListCellModel::MenuItem::pin) {
            connect(action, &QAction::triggered, this, [self] {
                if (!self)
                    return;
                // The pin changes before the signal goes out, so a list that sorts again on
                // contactEdited already sees the new state.
                PeopleListCellModel::togglePin(self->m_contact);
                Q_EMIT self->contactEdited();
            });
        } else {
            connect(action, &QAction::triggered, this, [self] {
                if (self)
                    self->setShowDelete(true);
            });
        }
    }
    // The entry under the pointer or the keyboard is highlighted.
    connect(menu, &QMenu::hovered, menu, [menu](QAction *hovered) {
        for (QAction *action : menu->actions()) {
            // The cast holds because addMenuEntry is the only source of this menu's actions.
            // Adding a plain action or a separator would break it.
            auto *entry = static_cast<QWidgetAction *>(action)->defaultWidget();
            entry->setProperty("active", action == hovered);
            // A style sheet does not follow property changes by itself; polishing again makes the
            // `active` rule take effect.
            entry->style()->unpolish(entry);
            entry->style()->polish(entry);
        }
    });
    return menu;
}

bool PeopleListCell::showDelete() const
{
    return m_confirmation && m_confirmation->isPresented();
}

// Asking for the state already in place does nothing, which also guarantees that `m_confirmation`
// exists in the hiding branch. Showing builds a new container each time, with title and message
// read from the model at that moment.
void PeopleListCell::setShowDelete(bool show)
{
    if (show == showDelete())
        return;
    if (!show) {
        m_confirmation->setIsPresented(false);
        return;
    }
    QWidget *host = m_overlayHost ? m_overlayHost.data() : window();
    // The confirmation belongs to the host: the row may leave the list while it is shown.
    auto holder = std::make_shared<QPointer<ModalViewContainer>>();
    // The callbacks are made before the container they close, so they share a holder that is
    // filled in afterwards. It keeps a guarded pointer, so a late call after the container is gone
    // does nothing and the container is not kept alive by its own callbacks.
    auto dismiss = [holder] {
        if (*holder)
            (*holder)->setIsPresented(false);
    };
    const QString title = PeopleListCellModel::deleteAlertTitle(m_contact, m_selectedIndex);
    const std::optional<QString> message = PeopleListCellModel::deleteAlertMessage(m_selectedIndex);
    // Copies what the deletion needs, because the row may be destroyed before the user confirms.
    // Only the signal needs the row, and it is skipped when the row is gone.
    auto confirm = [dismiss, contact = m_contact, environment = m_environment, tab = m_selectedIndex,
                    self = QPointer<PeopleListCell>(this)] {
        dismiss();
        PeopleListCellModel::confirmDelete(contact, environment, tab);
        if (self)
            Q_EMIT self->contactEdited();
    };
    auto *container = new ModalViewContainer(
        host, false, Qt::AlignCenter, AppPalette::color(QStringLiteral("modal-mask")),
        [=] {
            auto *alert = new KSAlertView(QStringLiteral("delete"), title, message, tr("Cancel"),
                                          tr("Delete"), dismiss, confirm);
            alert->setFixedSize(alert->sizeHint());
            return alert;
        },
        false);
    container->setObjectName(QStringLiteral("peopleListCellDeleteConfirmation"));
    *holder = container;
    m_confirmation = container;
    connect(container, &ModalViewContainer::isPresentedChanged, this,
            [this](bool presented) { Q_EMIT showDeleteChanged(presented); });
    // Deletion waits for `animationMs` so the closing animation can run to its end. The container
    // is the timer's context, so nothing fires if its host destroys it first.
    connect(container, &ModalViewContainer::isPresentedChanged, container, [container](bool presented) {
        if (!presented)
            QTimer::singleShot(ModalViewContainer::animationMs, container, &QObject::deleteLater);
    });
    container->setIsPresented(true);
}

// Hiding, a contact that is no bot and a missing maker all take the closing path. When a sheet is
// already up, a second request to show leaves it alone.
void PeopleListCell::setShowProfile(bool show)
{
    auto *bot = dynamic_cast<AIDataChatPeople *>(m_contact.data());
    const auto &make = sheets().profile;
    if (!show || !bot || !make) {
        if (m_profileSheet)
            m_profileSheet->close();
        return;
    }
    if (m_profileSheet)
        return;
    QPointer<PeopleListCell> self(this);
    // The maker runs inside openSheet before this call returns, so the plain `bot` pointer is
    // still valid there. The buttons' callbacks run later and check `self` first.
    m_profileSheet = openSheet(
        this,
        [make, bot, self, user = m_environment.user](QWidget *sheet) {
            return make(
                bot, user,
                [self] {
                    if (self)
                        self->setShowEditRobot(true);
                },
                [self] {
                    if (self)
                        self->setShowProfile(false);
                },
                sheet);
        });
}

// Only the background is drawn here; the children paint themselves above it. The selected chat's
// colour wins over hover and keyboard focus, and a row in none of these states paints nothing, so
// what lies behind it shows.
void PeopleListCell::paintEvent(QPaintEvent *)
{
    QString background;
    if (m_isFocus)
        background = QStringLiteral("mac-select-2");
    else if ((m_contact && !m_hoverId.isEmpty() && m_hoverId == m_contact->id()) || hasFocus())
        background = QStringLiteral("mac-stroke-1");
    if (background.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, AppPalette::color(background));
}

void PeopleListCell::enterEvent(QEnterEvent *event)
{
    // Keeps the contact's id instead of a flag, and paintEvent compares it with the current
    // contact. A row whose contact has gone is therefore not drawn as hovered.
    m_hoverId = m_contact ? m_contact->id() : QString();
    update();
    QAbstractButton::enterEvent(event);
}

void PeopleListCell::leaveEvent(QEvent *event)
{
    m_hoverId.clear();
    update();
    QAbstractButton::leaveEvent(event);
}

void PeopleListCell::focusInEvent(QFocusEvent *event)
{
    update();
    QAbstractButton::focusInEvent(event);
}

void PeopleListCell::focusOutEvent(QFocusEvent *event)
{
    update();
    QAbstractButton::focusOutEvent(event);
}

void PeopleListCell::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries KeypadModifier, so that bit is masked out first. Return with
    // Shift, Ctrl or Alt falls through to the base class, which also handles Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // QAbstractButton would move the focus between neighbouring buttons itself, so the event
        // must not reach it.
        event->ignore(); // the list moves the focus
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PeopleListCell::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenu();
    // Each request makes a new menu, so it has to go when it closes or it would stay with the row
    // as a child. An empty one is never shown, hence never closed, and is deleted by hand.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

void PeopleListCell::showEvent(QShowEvent *event)
{
    // The focus is read again on each show, so a row coming back on screen does not depend on
    // having received a signal.
    updateFocus();
    QAbstractButton::showEvent(event);
}

void PeopleListCell::setShowEditRobot(bool show)
{
    if (show == showEditRobot())
        return;
    if (!show) {
        m_editSheet->close();
        return;
    }
    auto *bot = dynamic_cast<AIDataChatPeople *>(m_contact.data());
    const auto &make = HomeViewSeams::shared().editRobotEditor;
    if (!bot || !make)
        return;
    auto *sheet = new WindowSheet(this);
    QPointer<QDialog> closing(sheet);
    QWidget *editor = make(
        bot, m_environment.user,
        [closing] {
            if (closing)
                closing->close();
        },
        sheet);
    sheet->setContent(editor);
    // However it closes (the editor, Escape), the state follows.
    connect(sheet, &QObject::destroyed, this, [this] { Q_EMIT showEditRobotChanged(false); });
    m_editSheet = sheet;
    sheet->show();
    Q_EMIT showEditRobotChanged(true);
}
