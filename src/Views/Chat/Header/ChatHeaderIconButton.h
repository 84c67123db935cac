#pragma once

#include "Foundation/KSParameter.h"
#include "Widgets/Buttons/ContentButton.h"

#include <optional>

class HoverModifer;
class KSHoverMessgaeViewModeifer;
class NamedImageLabel;

// An icon button of the chat headers: the named image centred in 28 x 28 points on a round background
// ("mac-bg-4" under the pointer, "mac-bg-3" otherwise) with a tip beside it (above in the input header).
class ChatHeaderIconButton : public ContentButton
{
    Q_OBJECT
public:
    static constexpr int side = 28;

    ChatHeaderIconButton(const QString &imageName, const QString &tip, QWidget *parent = nullptr,
                         const std::optional<QString> &tipId = std::nullopt,
                         KSParameter::Alignment tipAlignment = KSParameter::Alignment::top);

    KSHoverMessgaeViewModeifer *tip() const { return m_tip; }
    HoverModifer *hoverBackground() const { return m_hover; }

    // The header buttons' tip: 5 points from the button, centred, closed by a click outside its window.
    static KSParameter tipParameters(const std::optional<QString> &id = std::nullopt,
                                     KSParameter::Alignment alignment = KSParameter::Alignment::top);
    // The New chat button of the chat headers: "mac-add-new-session" and "New chat" on the round hover
    // background, 28 points high.
    static ContentButton *makeNewChatButton(QWidget *parent);
    // The header buttons' round hover background on `view`.
    static HoverModifer *addHoverBackground(QWidget *view);
    // A tip with `text` on `view`.
    static KSHoverMessgaeViewModeifer *addTip(QWidget *view, const QString &text,
                                              const std::optional<QString> &id = std::nullopt,
                                              KSParameter::Alignment alignment = KSParameter::Alignment::top);

private:
    HoverModifer *m_hover;
    KSHoverMessgaeViewModeifer *m_tip;
};
