/*
 * Watches the whole application's events and turns a quit request or Ctrl+Q into a single end(),
 * which saves the drafts and leaves the event loop.
 */
#include "Shell/ProgramQuit.h"

#include "Store/Engine/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QKeyEvent>

ProgramQuit::ProgramQuit(ManagedObjectContext *drafts, QObject *parent)
    : QObject(parent)
    , m_drafts(drafts)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ProgramQuit::~ProgramQuit()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void ProgramQuit::end()
{
    // Further requests may arrive before the loop has returned; the save and exit run only for the
    // first.
    if (m_ending)
        return;
    m_ending = true;
    if (m_drafts)
        m_drafts->saveData();
    QCoreApplication::exit(0);
}

bool ProgramQuit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Quit:
        if (watched != QCoreApplication::instance())
            return false;
        end();
        return true;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // Taken before the focused widget or a window's own handling can keep it.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!watched->isWidgetType() && !watched->isWindowType())
            return false;
        // The modifiers must be Ctrl alone, apart from the keypad flag: Ctrl+Shift+Q passes
        // through.
        if (key->key() != Qt::Key_Q || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver the key as a press instead of trying it as a
            // shortcut.
            event->accept(); // a key press follows, where the program ends
            return true;
        }
        end();
        return true;
    }
    default:
        return false;
    }
}
