/*
 * Digests the UTF-8 form of a text, whatever its characters.
 */
#include "App/Coredata/Md5.h"

#include <QCryptographicHash>

namespace Store {
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
} // namespace Store
