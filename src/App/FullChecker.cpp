/*
 * Keeps one flag per numbered screen, true for the ordinary desktop, and derives the activation
 * policy from the flags and the shown panels. Screen changes rebuild the set of entries and then
 * refresh; changes in window stacking refresh only after a quiet spell. A direct question through
 * check() refreshes first, so its answer does not wait for that timer. start() makes the
 * connections and the first reading.
 */
#include "App/FullChecker.h"

#include "Foundation/ScreenSpaces.h"
#include "App/AppContext.h"
#include "App/Links/OrbelManagerLink.h"

#include <QEvent>
#include <QSet>

FullChecker::FullChecker(AppContext &context, ScreenSpaces &spaces, OrbelManagerLink &orbel, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_spaces(spaces)
    , m_orbel(orbel)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &FullChecker::refresh);
}

QString FullChecker::identifier(quint32 number)
{
    return QStringLiteral("Auxiliary-") + QString::number(number);
}

void FullChecker::start()
{
    // A second start would connect everything twice.
    if (m_started)
        return;
    m_started = true;
    connect(&m_spaces, &ScreenSpaces::screensChanged, this, &FullChecker::checkScreens);
    // Each change restarts the timer, so a burst ends in one refresh: changes at 0, 300 and 600 ms
    // lead to a single one at 1100 ms.
    connect(&m_spaces, &ScreenSpaces::windowsChanged, &m_settle, qOverload<>(&QTimer::start));
    // Queued, so the refresh runs from the event loop after the code that sent the value has
    // finished.
    m_orbel.orbelBarShowed.subscribe(
        this, [this](bool) { QMetaObject::invokeMethod(this, &FullChecker::refresh, Qt::QueuedConnection); });
    // No screen change announces the screens that are there at start.
    checkScreens();
}

void FullChecker::checkScreens()
{
    // The entries follow the screens' numbers (one screen unplugged and another plugged in between two
    // checks keeps the count but changes the keys).
    QStringList current;
    for (const ScreenSpaces::Screen &screen : m_spaces.screens()) {
        if (!screen.number)
            continue;
        const QString key = identifier(*screen.number);
        current.append(key);
        // The false is only a placeholder; refresh() below sets the real value. Known screens keep
        // their entry.
        if (!m_infos.contains(key))
            m_infos.insert(key, false);
    }
    // A copy of the keys, so entries can be removed while walking the list.
    const QStringList known = m_infos.keys();
    for (const QString &key : known) {
        if (!current.contains(key))
            m_infos.remove(key);
    }
    refresh();
}

void FullChecker::refresh()
{
    const QSet<quint32> full = m_spaces.fullScreenNumbers();
    for (const ScreenSpaces::Screen &screen : m_spaces.screens()) {
        if (!screen.number)
            continue;
        const auto entry = m_infos.find(identifier(*screen.number));
        // Only existing entries are updated; adding and removing them is left to checkScreens().
        if (entry != m_infos.end())
            *entry = !full.contains(*screen.number);
    }
    // The panels are on every desktop, so a shown panel is always on the one in front.
    if (m_orbel.orbelBarShowed.value() && overFullScreen(m_orbel.orbelBarWindow()))
        m_policy = ActivationPolicy::accessory;
    else if (m_fastSmartWindow && overFullScreen(m_fastSmartWindow))
        m_policy = ActivationPolicy::accessory;
    else
        m_policy = ActivationPolicy::regular;
}

bool FullChecker::overFullScreen(const QObject *window) const
{
    if (!window)
        return false;
    const std::optional<quint32> number = m_spaces.screenOf(window);
    if (!number)
        return false;
    const auto entry = m_infos.constFind(identifier(*number));
    // Entries say "ordinary desktop", hence the negation. A screen without an entry does not count
    // as full.
    return entry != m_infos.cend() && !*entry;
}

bool FullChecker::check(const QObject *window)
{
    if (!m_context.orbelEnabled.value().first)
        return true;
    refresh();
    const std::optional<quint32> number = window ? m_spaces.screenOf(window) : std::nullopt;
    if (!number)
        return true;
    // The default of true treats a screen without an entry as an ordinary desktop.
    return m_infos.value(identifier(*number), true);
}

void FullChecker::setFastSmartWindow(QObject *window)
{
    if (m_fastSmartWindow == window)
        return;
    // The filter moves along with the pointer, so a replaced panel no longer triggers the hide
    // handling.
    if (m_fastSmartWindow)
        m_fastSmartWindow->removeEventFilter(this);
    m_fastSmartWindow = window;
    if (window)
        window->installEventFilter(this);
}

bool FullChecker::eventFilter(QObject *watched, QEvent *event)
{
    // A closed panel is hidden too; a refused close request leaves it shown.
    if (watched == m_fastSmartWindow && event->type() == QEvent::Hide) {
        // The panel is dropped before the refresh, so it no longer counts towards the policy. The
        // event itself still goes on to the base class.
        setFastSmartWindow(nullptr);
        refresh();
    }
    return QObject::eventFilter(watched, event);
}
