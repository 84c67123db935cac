/*
 * Sets up a label whose text goes through LocalizedKey and whose font size is set in code, while
 * colours, padding and corners come from a themed style sheet.
 */
#include "Widgets/Popover/PromptText.h"

#include "Widgets/TextInput/LocalizedKey.h"
#include "Widgets/Style/ThemedStyleSheet.h"

PromptText::PromptText(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    LocalizedKey::set(this, text);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    setFont(f);
    ThemedStyleSheet::apply(this, QStringLiteral("PromptText { color: @mac-text-userchat; background-color: "
                                                 "@tip-background; padding: 4px; border-radius: 4px; }"));
}
