/*
 * Gives records their digests, ids, timestamps, translated texts and Latin sort keys through
 * stateless helpers, each a thin step over Qt or a shared helper.
 */
#include "Store/Engine/StoreFunctions.h"

#include "Foundation/Clock.h"
#include "Foundation/Text/StringHelpers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QUuid>

namespace Store {
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString newUuid()
{
    // QUuid prints its hexadecimal digits in lower case, so the upper-case form takes this extra
    // step.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

double now()
{
    return Clock::now();
}

QString localized(const QString &text)
{
    return text.isEmpty() ? text : QCoreApplication::translate("Localizable", text.toUtf8().constData());
}

QString latinIndexedName(const QString &name)
{
    return StringHelpers::latinTranscription(name).toUpper();
}
} // namespace Store
