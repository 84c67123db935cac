#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>

// An invisible control that runs an action when its key combination is pressed anywhere in its window
// (while it is shown and enabled). The action receives the combination.
class KeyboardShortcutButton : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void(const QKeySequence &key)>;

    KeyboardShortcutButton(const QKeySequence &key, Action action, QWidget *parent = nullptr);

    QKeySequence key() const { return m_key; }
    QSize sizeHint() const override { return {0, 0}; }

private:
    QKeySequence m_key;
};

// Places one in `parent`'s window for `key`; the caller puts it in its layout.
KeyboardShortcutButton *onKeyboardShortcut(QWidget *parent, const QKeySequence &key,
                                           KeyboardShortcutButton::Action action);
// One invisible button per key, in the list's order, behind `parent` (outside any layout: they take no
// room); each calls `action` with its own key.
QList<KeyboardShortcutButton *> onKeyboardShortcuts(QWidget *parent, const QList<QKeySequence> &keys,
                                                    const KeyboardShortcutButton::Action &action);
