#pragma once

#include "Foundation/Text/KeyShortcutMatcher.h"

#include <QApplication>
#include <QFont>
#include <QString>

#include <optional>

// Style and behaviour of one multi-line editor. The owner sets the fields, then asks the view to apply
// them (AICustomTextEditorView::refresh). Colours are names of the named colour table; an empty name takes
// the palette's text or placeholder colour. The caret takes the text colour.
struct AICustomTextEditorStateData
{
    bool autoFocus = false;
    // When set, the editor is editable exactly when this is false; otherwise `isEditable` decides.
    std::optional<bool> isDisable;
    std::optional<int> maxCharacters;
    bool isEditable = true;
    QFont font = defaultFont();
    QString textColor;
    // Read once, when the view is made.
    QString placeholderString;
    QString placeholderColor;
    KeyShortcutMatcher::Shortcuts returnKeyboardShortcuts;
    KeyShortcutMatcher::Shortcuts newlineKeyboardShortcuts;

    // The system font at 14 points.
    static QFont defaultFont()
    {
        QFont font = QApplication::font();
        font.setPixelSize(14);
        return font;
    }
};
