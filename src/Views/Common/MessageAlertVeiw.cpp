/*
 * Sets KSAlertView up for unsent input; `closeAction` is moved into its one slot, while `okAction`
 * fills two and is passed unmoved.
 */
#include "Views/Common/MessageAlertVeiw.h"

MessageAlertVeiw::MessageAlertVeiw(Action closeAction, Action okAction, QWidget *parent)
    : KSAlertView(QStringLiteral("largeImageWarn"), tr("You have unsent message"),
                  tr("Are you sure you want to close the window? Your message will be discarded. "),
                  tr("Discard"), tr("Send"), std::move(closeAction), okAction, okAction, parent)
{
    setObjectName(QStringLiteral("MessageAlertVeiw"));
}
