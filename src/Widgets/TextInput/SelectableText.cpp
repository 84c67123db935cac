/*
 * A wrapping label whose text can be selected by mouse and keyboard; setContent() replaces text,
 * font and colour together.
 */
#include "Widgets/TextInput/SelectableText.h"

#include "Widgets/Style/NamedColor.h"

SelectableText::SelectableText(const QString &text, const QFont &font, const QString &colorName,
                               QWidget *parent)
    : QLabel(parent)
{
    // By default a label detects rich text by itself and would interpret markup in the text.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContent(text, font, colorName);
}

void SelectableText::setContent(const QString &text, const QFont &font, const QString &colorName)
{
    setText(text);
    setFont(font);
    NamedColor::setRole(this, QPalette::WindowText, colorName);
}
