#include "Models/TextTools/SelectionDecision.h"

namespace SelectionDecision {

Outcome decide(const Release &release)
{
    if (!release.textCursor)
        return Outcome::none;
    if (release.distance < 5.0 && release.clickCount < 2)
        return Outcome::none;
    if (release.userCopies != 0)
        return Outcome::none;
    return release.primaryClaimed ? Outcome::readPrimary : Outcome::waitForClaim;
}

std::optional<QString> cleanText(const QString &text)
{
    bool meaningful = false;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('/') &&
            c != QLatin1Char('\\')) {
            meaningful = true;
            break;
        }
    }
    if (!meaningful)
        return std::nullopt;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace SelectionDecision
