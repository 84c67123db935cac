#pragma once

#include <QByteArray>
#include <QString>

namespace AINetwork {
// A reply body made fit for the log: token values, the current "Authorization" value, e-mail addresses
// and phone numbers are masked, and the text is cut to `maxLength` characters.
QString redactedForLog(const QByteArray &body, qsizetype maxLength = 1024);
} // namespace AINetwork
