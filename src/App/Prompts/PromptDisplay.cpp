/*
 * Derives what the interface shows for a stored prompt from its names, key and id. The functions
 * keep no state apart from a constant icon table and can be called in any order.
 */
#include "App/Prompts/PromptDisplay.h"

#include "App/Coredata/Entities/AIPrompt.h"

#include <QCoreApplication>
#include <QHash>

namespace PromptDisplay {

QString localizedName(const AIPrompt &prompt)
{
    const QString title = prompt.displayName().isEmpty() ? prompt.name() : prompt.displayName();
    // An empty title is returned as it is, without a translation lookup. Otherwise the title
    // itself is the lookup text, in the "Localizable" context.
    return title.isEmpty() ? title : QCoreApplication::translate("Localizable", title.toUtf8().constData());
}

bool isPreset(const AIPrompt &prompt)
{
    // A prompt with an empty key is no preset, even if toolIconName finds its icon by id.
    return !prompt.key().isEmpty() && !prompt.key().startsWith(QLatin1String("custom"));
}

std::optional<QString> toolIconName(const AIPrompt &prompt)
{
    static const QHash<QString, QString> byKey{
        {QStringLiteral("summarize"), QStringLiteral("summarize_icon")},
        {QStringLiteral("explain_codes"), QStringLiteral("explaincode_icon")},
        {QStringLiteral("fix_spelling_grammar"), QStringLiteral("grammar_icon")},
        {QStringLiteral("explain_this"), QStringLiteral("explain_icon")},
        {QStringLiteral("change_tone"), QStringLiteral("write_icon")},
        {QStringLiteral("translate"), QStringLiteral("translate_icon")},
        {QStringLiteral("formatting"), QStringLiteral("format_icon")},
        {QStringLiteral("answer_this_question"), QStringLiteral("question_icon")},
    };
    // The built-in formatting prompt carries no key, only its fixed id.
    if (prompt.uniqueId() == QLatin1String("-8"))
        return QStringLiteral("format_icon");
    // Keys must match exactly: "explain_codes" gives "explaincode_icon", and an unlisted key gives
    // no icon.
    const auto it = byKey.constFind(prompt.key());
    if (it == byKey.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace PromptDisplay
