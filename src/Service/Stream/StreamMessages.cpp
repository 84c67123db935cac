/*
 * Supplies translated sentences shown in place of an answer.
 */
#include "Service/Stream/StreamMessages.h"

#include <QCoreApplication>

namespace AINetwork {

QString imageQuoteRetryMessage()
{
    // Translated once, at the first call, and kept: a translator installed later does not change
    // it.
    static const QString text = QCoreApplication::translate(
        "AINetwork", "An error occurred. Please hover over the image and quote it to try again.");
    return text;
}

QString noTextInImageMessage()
{
    static const QString text =
        QCoreApplication::translate("AINetwork", "Sorry, I can't find text in this image.");
    return text;
}

QString loginRequiredMessage()
{
    // Looked up at each call, so it follows the current translator.
    return QCoreApplication::translate("AINetwork", "Please login to use this feature.");
}

} // namespace AINetwork
