#pragma once

#include <QRectF>

class QTextEdit;

// The box of the character just before the text view's caret (the first character when the caret is at
// the start), in document coordinates; the chat input places its prompt list there. An empty rectangle
// when there is no layout yet.
QRectF caretRect(const QTextEdit &textView);
