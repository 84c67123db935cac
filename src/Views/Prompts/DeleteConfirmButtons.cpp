/*
 * Builds two buttons side by side and turns their clicks into cancelled() and confirmed(), leaving
 * the deletion itself to whoever listens. Each button's text size is chosen once, in the
 * constructor, from its translated label, so the two are judged separately.
 */
#include "Views/Prompts/DeleteConfirmButtons.h"

#include "Widgets/Style/ThemedStyleSheet.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {
// Labels holding a CJK ideograph read better a point smaller.
int labelSize(const QString &text)
{
    // One Han character anywhere is enough for 13, while a label without any, such as "Delete",
    // gets 14. Kana or Hangul alone also stay at 14, being other scripts.
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han)
            return 13;
    }
    return 14;
}
} // namespace

DeleteConfirmButtons::DeleteConfirmButtons(QWidget *parent)
    : QWidget(parent)
{
    auto *buttons = new QHBoxLayout(this);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    ThemedStyleSheet::apply(
        cancel, QStringLiteral("QPushButton { color: @mac-btn-cancle; border: 1px solid @mac-btn-cancle; "
                               "border-radius: 6px; padding: 5px 8px 6px 8px; font-size: %1px; }")
                    .arg(labelSize(cancel->text())));
    auto *remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    ThemedStyleSheet::apply(
        remove,
        QStringLiteral("QPushButton { color: @mac-text-userchat; background: @mac-input-error; "
                       "border: none; border-radius: 6px; padding: 5px 8px 6px 8px; font-size: %1px; }")
            .arg(labelSize(remove->text())));
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    // Signal joined to signal; the bool that clicked carries is dropped.
    connect(cancel, &QPushButton::clicked, this, &DeleteConfirmButtons::cancelled);
    connect(remove, &QPushButton::clicked, this, &DeleteConfirmButtons::confirmed);
}
