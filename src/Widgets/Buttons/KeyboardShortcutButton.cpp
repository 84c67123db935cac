/*
 * Ties a key combination to a callback through a QShortcut that is a child of the widget, so it
 * lives as long as the widget does. The free functions create such widgets, singly or one per key.
 */
#include "Widgets/Buttons/KeyboardShortcutButton.h"

#include <QShortcut>

KeyboardShortcutButton::KeyboardShortcutButton(const QKeySequence &key, Action action, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
{
    setFocusPolicy(Qt::NoFocus);
    auto *shortcut = new QShortcut(key, this); // window-wide by default
    // An empty action is accepted: the shortcut still takes the key press but does nothing.
    connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] {
        if (action)
            action(m_key);
    });
}

KeyboardShortcutButton *onKeyboardShortcut(QWidget *parent, const QKeySequence &key,
                                           KeyboardShortcutButton::Action action)
{
    return new KeyboardShortcutButton(key, std::move(action), parent);
}

QList<KeyboardShortcutButton *> onKeyboardShortcuts(QWidget *parent, const QList<QKeySequence> &keys,
                                                    const KeyboardShortcutButton::Action &action)
{
    QList<KeyboardShortcutButton *> buttons;
    for (const QKeySequence &key : keys) {
        auto *button = onKeyboardShortcut(parent, key, action);
        // Outside a layout a child keeps Qt's default geometry, so it goes beneath its siblings to
        // avoid covering them.
        button->lower();
        buttons.append(button);
    }
    return buttons;
}
