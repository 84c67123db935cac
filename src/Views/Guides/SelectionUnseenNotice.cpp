/*
 * Words the notice and keeps at most one message box for it. A static guarded pointer carries the
 * box between calls, so asking again updates and raises the open box, while asking after it was
 * closed builds another.
 */
#include "Views/Guides/SelectionUnseenNotice.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace SelectionUnseenNotice {

QString text(const QString &quickAskKey)
{
    return QApplication::translate(
               "SelectionUnseenNotice",
               "On Wayland, programs cannot see text selected in other programs, so the text tools cannot "
               "appear over a selection. To ask about a selection, select it and press the quick-ask key "
               "(%1): the panel opens with the selected text.")
        .arg(quickAskKey);
}

QWidget *show(const QString &quickAskKey)
{
    static QPointer<QMessageBox> open;
    if (!open) {
        open = new QMessageBox(QMessageBox::Information,
                               QApplication::translate("SelectionUnseenNotice", "Text tools"),
                               text(quickAskKey), QMessageBox::Ok);
        open->setObjectName(QLatin1String(windowIdentifier));
        // Closing deletes the box, which sets the guarded pointer back to null.
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setModal(false);
    } else {
        // The key may have changed since the box was built.
        open->setText(text(quickAskKey));
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

} // namespace SelectionUnseenNotice
