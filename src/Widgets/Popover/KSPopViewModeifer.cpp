#include "Widgets/Popover/KSPopViewModeifer.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Widgets/Modifiers/KSFrameModifier.h"
#include "Widgets/Popover/KSPopContentModel.h"
#include "Widgets/Popover/KSPopContentView.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {
// The popovers on screen now. A tip never shows over an open menu: it waits until the menus are gone.
QList<KSPopViewModeifer *> &shownPopovers()
{
    static QList<KSPopViewModeifer *> shown;
    return shown;
}

bool isTip(const KSParameter &parameters)
{
    return parameters.popType == KSParameter::PopType::tip;
}

bool aMenuIsShown()
{
    const QList<KSPopViewModeifer *> &shown = shownPopovers();
    return std::any_of(shown.cbegin(), shown.cend(),
                       [](const KSPopViewModeifer *each) { return !isTip(each->parameters()); });
}
} // namespace

KSPopViewModeifer::KSPopViewModeifer(QWidget *anchor, const KSParameter &parameters, ContentBuilder contentV)
    : QObject(anchor)
    , m_anchor(anchor)
    , m_parameters(parameters)
    , m_contentV(std::move(contentV))
{
    onGlobalFrameChange(anchor, [this](const QRectF &) {
        NotificationCenter::shared().post(PopViewClose::pushViewFrame, QVariant::fromValue(m_parameters));
    });
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
            &KSPopViewModeifer::onNotification);
    // A popover asked for while the window is hidden shows when the window does.
    anchor->installEventFilter(this);
    m_watchedWindow = anchor->window();
    m_watchedWindow->installEventFilter(this);
}

KSPopViewModeifer::~KSPopViewModeifer()
{
    shownPopovers().removeOne(this);
    // The panel belongs to the anchor's window, not to the anchor: it must not outlive its anchor.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
}

QString KSPopViewModeifer::identifier(const QWidget *anchor, const KSParameter &parameters)
{
    return parameters.id ? *parameters.id : QString::number(quintptr(anchor));
}

void KSPopViewModeifer::setIsPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    Q_EMIT isPresentedChanged(presented);
    update();
}

bool KSPopViewModeifer::eventFilter(QObject *watched, QEvent *event)
{
    if (closesOnEscape(watched, event))
        return true;
    // Nor does the toolkit's own tip of a control show over an open menu.
    if (event->type() == QEvent::ToolTip && m_shown && !isTip(m_parameters))
        return true;
    if (event->type() == QEvent::ParentChange && watched == m_anchor &&
        m_anchor->window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = m_anchor->window();
        m_watchedWindow->installEventFilter(this);
    } else if (event->type() == QEvent::Show && watched == m_watchedWindow) {
        update();
    }
    return QObject::eventFilter(watched, event);
}

bool KSPopViewModeifer::closesOnEscape(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A tip stays: it goes with the pointer.
    if (!m_shown || m_parameters.popType == KSParameter::PopType::tip ||
        (type != QEvent::KeyPress && type != QEvent::ShortcutOverride))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const auto *target = qobject_cast<QWidget *>(watched);
    // The panel never takes the keyboard: the key goes to the anchor's window.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !target ||
        target->window() != m_anchor->window())
        return false;
    // Taken as a plain key, so a shortcut of the window on Escape (one that closes it) waits for the
    // popover to close first.
    event->accept();
    if (type == QEvent::KeyPress)
        setIsPresented(false);
    return true;
}

void KSPopViewModeifer::update()
{
    const QWidget *window = m_anchor->window();
    if (m_isPresented && !m_shown && window->isVisible() && window->windowOpacity() > 0) {
        m_shown = true;
        presentPopover();
    } else if (!m_isPresented && m_shown) {
        m_shown = false;
        dismissPopover();
    }
}

void KSPopViewModeifer::presentPopover()
{
    if (isTip(m_parameters) && aMenuIsShown()) {
        m_shown = false; // shown on a later ask, once no menu is open
        return;
    }
    // Other popovers close by their rules; this one ignores its own opening.
    NotificationCenter::shared().post(PopViewClose::name, PopViewClose{m_parameters, false}.toVariant());
    if (!m_isPresented)
        return; // a rule of another popover closed this one meanwhile
    if (!isTip(m_parameters)) {
        // A menu opens over no tip: the tips shown (the one of the button that opens it among them) go.
        QToolTip::hideText();
        const QList<KSPopViewModeifer *> shown = shownPopovers();
        for (KSPopViewModeifer *each : shown) {
            if (isTip(each->parameters()))
                each->setIsPresented(false);
        }
    }
    shownPopovers().append(this);

    auto *panel = new KSPopContentView(m_anchor->window(), identifier(m_anchor, m_parameters),
                                       m_contentV ? m_contentV() : nullptr,
                                       m_parameters.popType == KSParameter::PopType::tip);
    panel->adjustSize();
    m_panel = panel;
    auto *model = new KSPopContentModel(m_anchor, panel, m_parameters);
    model->show();
    // Escape closes the topmost popover: the filter installed last hears the key first.
    qApp->installEventFilter(this);
}

void KSPopViewModeifer::dismissPopover()
{
    shownPopovers().removeOne(this);
    qApp->removeEventFilter(this);
    const QString id = identifier(m_anchor, m_parameters);
    // The panel is found by its identifier among the window's own windows (its own first, should two
    // popovers share an id).
    QWidget *match = m_panel && m_panel->objectName() == id ? m_panel.data() : nullptr;
    if (!match) {
        const auto children = m_anchor->window()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            if (child->isWindow() && child->objectName() == id) {
                match = child;
                break;
            }
        }
    }
    if (!match)
        return;
    // Hidden now, deleted later: a close rule may be running inside the panel's own model.
    match->hide();
    match->deleteLater();
}

void KSPopViewModeifer::onNotification(const QString &name, const QVariant &object)
{
    if (name == PopViewClose::name && m_isPresented && PopViewClose::closes(m_parameters, object))
        setIsPresented(false);
}
