#pragma once

#include <QString>

namespace AINetwork {

// Shown by the chat page in place of a failed answer to a question about an image.
QString imageQuoteRetryMessage();
// Shown when the image action "Extract text from image" finds no text.
QString noTextInImageMessage();
// The text of a stream failure with the service code 608.
QString loginRequiredMessage();

} // namespace AINetwork
