#pragma once

#include <QCoreApplication>
#include <QString>

class AIPrompt;

// The texts of the result page's two previews of the question: before an ask, the title (the prompt's, or
// "Ask Orbel"), a colon, a carriage return and the typed input in double quotes, under a "Target language"
// row for a translate prompt; once asked, the title of a prompt with a template, or "Ask Orbel".
class ResultPreviewText
{
    Q_DECLARE_TR_FUNCTIONS(ResultPreviewText)
public:
    static bool isTranslate(const AIPrompt *prompt);
    // Before an ask: what is about to be asked.
    static QString inputPreview(const AIPrompt *prompt, const QString &input);
    // The label of the translate row ("Target language", or "Ask Orbel" for an empty template).
    static QString translateRowLabel(const AIPrompt *prompt);
    // Once asked: the title before the colon.
    static QString askedTitle(const AIPrompt *prompt);
};
