#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class AIPrompt;
class PersistenceController;

// Which icon a prompt shows. Drawing is the views' job; the choice is made here.
class PromptIcons
{
public:
    // SVG icon texts from the service above this size are not used.
    static constexpr qsizetype maxSvgBytes = 64 * 1024;

    // The asset names toolIconName() gives, in one list: the images of the built-in prompts' icons, which
    // the text toolbar shows and the chat page's resource handler serves.
    static const QStringList &toolIconNames();

    // The asset name of a well-known prompt ("format_icon", "translate_icon", ...), or none.
    static std::optional<QString> toolIconName(const AIPrompt &prompt);

    // The prompt's own SVG icon as UTF-8; empty when it has none, it is too large, it is not well-formed or
    // it refers to anything outside itself.
    static QByteArray svgData(const AIPrompt &prompt);

    struct Choice
    {
        enum class Kind { Svg, Asset };
        Kind kind = Kind::Asset;
        // The asset drawn when kind is Asset.
        QString assetName;
        // The character drawn on top of the generic image; empty otherwise.
        QString letter;
    };
    // What the prompt icon draws: a preset's own SVG when it decoded (`svgDecoded`), else "format_icon"
    // for the formatting prompt, else "prompt_setting_custom" with the first character of the title.
    static Choice choice(const AIPrompt &prompt, bool svgDecoded);
    // Whether the prompt's SVG is worth decoding at all (a preset with an SVG of acceptable size).
    static bool mayUseSvg(const AIPrompt &prompt);

    // The first user-perceived character of `text` (a whole emoji or ideograph); empty for "".
    static QString firstCharacter(const QString &text);

    // The SVG of the current user's first prompt (by sortNumber) with that key, for the chat page's
    // resource handler; empty when there is none.
    static QByteArray svgIconForKey(PersistenceController &store, const QString &key);
};
