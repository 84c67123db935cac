/*
 * Keeps a translation key on its target as a dynamic property and shows the key's translation.
 * set() stores the key, applies it and registers the target with one shared follower, whose
 * callback reads the property back and applies it again on a language change. A text written
 * straight to a keyed target therefore lasts only until the next such change.
 */
#include "Widgets/TextInput/LocalizedKey.h"

#include "Widgets/Style/ApplicationEventFollower.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr const char *kKeyProperty = "localizedKey";

void apply(QObject *target, const QString &key)
{
    // The lookup uses the context "LocalizedKey"; a translation filed under another context is not
    // found.
    const QString text = QCoreApplication::translate("LocalizedKey", key.toUtf8().constData());
    if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(text);
    else if (auto *action = qobject_cast<QAction *>(target))
        action->setText(text);
}

// Puts every keyed text in its new language when the program's translators change.
ApplicationEventFollower &languageFollower()
{
    // Created on first use and never deleted, so its destructor does not run at program exit.
    static auto *follower = new ApplicationEventFollower(QEvent::LanguageChange, [](QObject *target) {
        apply(target, target->property(kKeyProperty).toString());
    });
    return *follower;
}
} // namespace

void LocalizedKey::set(QObject *target, const QString &key)
{
    if (!target)
        return;
    // Stored first, because the follower's callback knows the key only through this property; a
    // second set() replaces it.
    target->setProperty(kKeyProperty, key);
    apply(target, key);
    languageFollower().follow(target);
}

QString LocalizedKey::text(const QObject *target)
{
    if (const auto *label = qobject_cast<const QLabel *>(target))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(target))
        return edit->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(target))
        return button->text();
    if (const auto *action = qobject_cast<const QAction *>(target))
        return action->text();
    return {};
}
