/*
 * Loads one embedded translation and keeps it installed from construction to destruction.
 */
#include "Shell/ProgramTranslation.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcTranslation, "orbel.translation")

const QString kFolder = QStringLiteral(":/i18n");
const QString kName = QStringLiteral("orbel");
} // namespace

ProgramTranslation::ProgramTranslation(const QLocale &locale)
{
    // The second load runs only if the first finds nothing: a German locale tries names like
    // orbel_de before orbel_en is used.
    if (!m_translator.load(locale, kName, QStringLiteral("_"), kFolder) &&
        !m_translator.load(kName + QStringLiteral("_en"), kFolder)) {
        qCWarning(lcTranslation) << "no translation is embedded: the texts show as written";
        return;
    }
    QCoreApplication::installTranslator(&m_translator);
}

ProgramTranslation::~ProgramTranslation()
{
    QCoreApplication::removeTranslator(&m_translator);
}
