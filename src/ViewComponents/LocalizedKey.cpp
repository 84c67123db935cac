/*
 * Shows translated text on labels, line edits, buttons and actions and keeps it in step with the
 * language. set() stores the key on the target as a dynamic property, puts the text in and hands
 * the target to one shared filter on the application object. On a language change that filter
 * reads the key of each tracked target back and translates it again.
 */
#include "ViewComponents/LocalizedKey.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr const char *kKeyProperty = "localizedKey";

void apply(QObject *target, const QString &key)
{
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
class Retranslator : public QObject
{
public:
    static Retranslator &shared()
    {
        // Made on the first call, which needs the application object to exist already, since the
        // filter is installed on it.
        static Retranslator *instance = [] {
            auto *r = new Retranslator;
            QCoreApplication::instance()->installEventFilter(r);
            return r;
        }();
        return *instance;
    }

    void track(QObject *target)
    {
        // A second set() on the same target only changes its stored key and text; the target stays
        // in the list once.
        if (m_targets.contains(target))
            return;
        m_targets.append(target);
        // A destroyed target leaves the list here, so a later language change does not reach a
        // dangling pointer.
        connect(target, &QObject::destroyed, this, [this, target] { m_targets.removeAll(target); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) {
            for (QObject *target : std::as_const(m_targets))
                apply(target, target->property(kKeyProperty).toString());
        }
        // False lets the event go on to the application and to other filters.
        return false;
    }

private:
    QList<QObject *> m_targets;
};
} // namespace

void LocalizedKey::set(QObject *target, const QString &key)
{
    if (!target)
        return;
    target->setProperty(kKeyProperty, key);
    apply(target, key);
    Retranslator::shared().track(target);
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
