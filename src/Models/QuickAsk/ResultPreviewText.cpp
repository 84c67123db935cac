/*
 * Turns a prompt, which may be null, into the localized texts that stand for the question, and
 * holds no state.
 */
#include "Models/QuickAsk/ResultPreviewText.h"

#include "Store/Entities/AIPrompt.h"

namespace {
bool hasTemplate(const AIPrompt *prompt)
{
    return prompt && !prompt->prompt().isEmpty();
}
} // namespace

bool ResultPreviewText::isTranslate(const AIPrompt *prompt)
{
    return prompt && prompt->key() == QLatin1String("translate");
}

QString ResultPreviewText::inputPreview(const AIPrompt *prompt, const QString &input)
{
    const QString name = prompt ? prompt->localizedName() : QString();
    // A prompt without a template still gives its name here, unlike in askedTitle. Name "Fix" and
    // input "helo" give Fix:, a carriage return and "helo" in quotes.
    const QString title = name.isEmpty() ? tr("Ask Orbel") : name;
    return title + QLatin1Char(':') + QChar(13) + QLatin1Char('"') + input + QLatin1Char('"');
}

QString ResultPreviewText::translateRowLabel(const AIPrompt *prompt)
{
    return hasTemplate(prompt) ? tr("Target language") : tr("Ask Orbel");
}

QString ResultPreviewText::askedTitle(const AIPrompt *prompt)
{
    return hasTemplate(prompt) ? prompt->localizedName() : tr("Ask Orbel");
}
