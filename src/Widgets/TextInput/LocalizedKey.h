#pragma once

#include <QObject>
#include <QString>

// Texts of labels, line edits, buttons and menu actions given as translation keys: the translated text is
// shown now and again whenever the program's language changes. A key with no translation shows as itself.
namespace LocalizedKey {
// `target` is a QLabel, QLineEdit, QAbstractButton or QAction; other objects are left alone.
void set(QObject *target, const QString &key);
// The target's current text.
QString text(const QObject *target);
} // namespace LocalizedKey
