/*
 * Free helpers that turn text into a digest, a translation or an upper-case Latin form, and that
 * supply identifiers and the time. The only state they keep is one transliterator per thread, so
 * they can be called in any order.
 */
#include "App/Coredata/Engine/StoreFunctions.h"

#include "App/Base/Clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QUuid>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace Store {
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString newUuid()
{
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
    // A transliterator is costly to make and not thread-safe: one per thread.
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    // Lengths count UTF-16 units on both sides. If no transliterator could be made, the name is
    // only upper-cased: "Éa" then gives "ÉA" where it would otherwise give "EA".
    icu::UnicodeString text(reinterpret_cast<const char16_t *>(name.utf16()), int32_t(name.size()));
    if (transliterator)
        transliterator->transliterate(text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length()).toUpper();
}
} // namespace Store
