/*
 * Finds the layout line that holds the character before the caret and makes a box from that
 * character's two horizontal edges.
 */
#include "Widgets/TextInput/CaretRect.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

QRectF caretRect(const QTextEdit &textView)
{
    // With a selection its start counts as the caret: a start of 5 gives the character at 4.
    const int location = textView.textCursor().selectionStart();
    const int position = location > 0 ? location - 1 : 0;
    const QTextBlock block = textView.document()->findBlock(position);
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    if (!layout)
        return {};
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    // In right-to-left text the end edge lies left of the start.
    const qreal start = line.cursorToX(inBlock);
    const qreal end = line.cursorToX(inBlock + 1);
    return QRectF(qMin(start, end), line.y(), qAbs(end - start), line.height())
        .translated(layout->position());
}
