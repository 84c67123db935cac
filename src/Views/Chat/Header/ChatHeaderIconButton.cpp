/*
 * Gives the chat header buttons their common look: a round background that reacts to the pointer,
 * and a tip. Both come from static helpers that take a plain QWidget, so widgets of another class
 * can have them too; makeNewChatButton() uses the background that way, without a tip. The
 * constructor calls both helpers in its initialiser list and then adds the size and the icon.
 * addTip() takes its placement and closing rules from tipParameters().
 */
#include "Views/Chat/Header/ChatHeaderIconButton.h"

#include "Widgets/Modifiers/HoverModifer.h"
#include "Widgets/TextInput/LocalizedKey.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>

ChatHeaderIconButton::ChatHeaderIconButton(const QString &imageName, const QString &tip, QWidget *parent,
                                           const std::optional<QString> &tipId,
                                           KSParameter::Alignment tipAlignment)
    : ContentButton(parent)
    , m_hover(addHoverBackground(this))
    , m_tip(addTip(this, tip, tipId, tipAlignment))
{
    // The image name doubles as the object name, so a style sheet or findChild() can pick out a
    // button by its icon.
    setObjectName(imageName);
    setFixedSize(side, side);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new NamedImageLabel(imageName, {}, this), 0, Qt::AlignCenter);
}

KSParameter ChatHeaderIconButton::tipParameters(const std::optional<QString> &id,
                                                KSParameter::Alignment alignment)
{
    KSParameter parameters;
    parameters.id = id;
    parameters.space = 5;
    parameters.offset = QPointF(0, 0);
    parameters.alignment = alignment;
    parameters.secondAlignment = KSParameter::SecondAlignment::middle;
    parameters.popType = KSParameter::PopType::tip;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = false;
    parameters.inwardContraction = QPointF(0, 0);
    return parameters;
}

HoverModifer *ChatHeaderIconButton::addHoverBackground(QWidget *view)
{
    auto *hover = new HoverModifer(view);
    hover->setBackground(QStringLiteral("mac-bg-4"));
    hover->setUnBackground(QStringLiteral("mac-bg-3"));
    // Half of the 28-point side: a square button becomes a circle, and a wider one of that height
    // gets round ends.
    hover->setCorner(14);
    return hover;
}

// The lambda keeps its own copy of the text and builds a new PromptText on each call, so the
// caller's string need not live on.
KSHoverMessgaeViewModeifer *ChatHeaderIconButton::addTip(QWidget *view, const QString &text,
                                                         const std::optional<QString> &id,
                                                         KSParameter::Alignment alignment)
{
    return new KSHoverMessgaeViewModeifer(view, tipParameters(id, alignment),
                                          [text] { return new PromptText(text); });
}

// Only the height is fixed. The width follows the content, 8 + icon + 4 + text + 8, so a longer
// translation widens the button.
ContentButton *ChatHeaderIconButton::makeNewChatButton(QWidget *parent)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(QStringLiteral("newChat"));
    button->setFixedHeight(ChatHeaderIconButton::side);
    ChatHeaderIconButton::addHoverBackground(button);
    auto *text = new QLabel(button);
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; LocalizedKey::set()
    // receives the untranslated key.
    LocalizedKey::set(text, QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "New chat")));
    ThemedStyleSheet::apply(text, QStringLiteral("QLabel { color: @mac-chat-user; font-size: 12px; "
                                                 "font-weight: 500; }"));
    auto *label = new QHBoxLayout(button);
    label->setContentsMargins(8, 0, 8, 0);
    label->setSpacing(4);
    label->addWidget(new NamedImageLabel(QStringLiteral("mac-add-new-session"), {}, button));
    label->addWidget(text);
    return button;
}
