/*
 * Stateless helpers that judge a mouse release and prepare what follows from it: whether to read
 * PRIMARY, where to look for text, and what of the text is worth publishing.
 */
#include "Models/TextTools/SelectionDecision.h"

#include <QStringList>

namespace SelectionDecision {

// The tests run in order and the first that fails decides. A single click that moved 4 points
// gives none, while a double click that moved 0 goes on to the next test.
Outcome decide(const Release &release)
{
    if (release.distance < 5.0 && release.clickCount < 2)
        return Outcome::none;
    if (release.userCopies != 0)
        return Outcome::none;
    // Asked before the text cursor is looked at, because claimUnderPointer can't be known until
    // somebody has claimed PRIMARY.
    if (!release.primaryClaimed)
        return Outcome::waitForClaim;
    return release.textCursor || release.claimUnderPointer ? Outcome::readPrimary : Outcome::none;
}

bool isTerminal(const QString &windowClass)
{
    static const QStringList terminals{
        QStringLiteral("xterm"),
        QStringLiteral("uxterm"),
        QStringLiteral("urxvt"),
        QStringLiteral("rxvt"),
        QStringLiteral("gnome-terminal"),
        QStringLiteral("gnome-terminal-server"),
        QStringLiteral("konsole"),
        QStringLiteral("xfce4-terminal"),
        QStringLiteral("mate-terminal"),
        QStringLiteral("lxterminal"),
        QStringLiteral("qterminal"),
        QStringLiteral("terminator"),
        QStringLiteral("tilix"),
        QStringLiteral("kitty"),
        QStringLiteral("alacritty"),
        QStringLiteral("foot"),
        QStringLiteral("st-256color"),
        QStringLiteral("st"),
        QStringLiteral("guake"),
        QStringLiteral("yakuake"),
        QStringLiteral("tilda"),
        QStringLiteral("sakura"),
        QStringLiteral("terminology"),
        QStringLiteral("eterm"),
        QStringLiteral("termite"),
        QStringLiteral("cool-retro-term"),
        QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("kgx"),
        QStringLiteral("ptyxis"),
        QStringLiteral("blackbox"),
    };
    // The whole class name must match, in any case: "XTerm" is found, "xterm-extra" is not.
    return terminals.contains(windowClass, Qt::CaseInsensitive);
}

QRectF captureRect(const QRectF &dragged)
{
    // One thin side is enough: a drag of 200 by 2 along a line becomes 280 by 37, while 200 by 30
    // becomes 200 by 45.
    if (dragged.width() < 5 || dragged.height() < 5)
        return dragged.adjusted(-40, -17.5, 40, 17.5);
    return dragged.adjusted(0, -7.5, 0, 7.5);
}

std::optional<QString> cleanText(const QString &text)
{
    bool meaningful = false;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n') &&
            c != QLatin1Char('/') && c != QLatin1Char('\\')) {
            meaningful = true;
            break;
        }
    }
    if (!meaningful)
        return std::nullopt;
    // Tabs aren't in the list above, so a text of tabs alone gets this far and is emptied only
    // here. Slashes inside or around real text stay.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace SelectionDecision
