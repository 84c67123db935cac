/*
 * Shows rich text without frame or document margin, and measures its height in a separate document
 * laid out at the owner's width, so the view's own size plays no part in the result.
 */
#include "Widgets/TextInput/AttributedTextView.h"

#include <QTextDocument>
#include <QTimer>

#include <cmath>

AttributedTextView::AttributedTextView(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setSelectable(false);
}

void AttributedTextView::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::NoTextInteraction);
}

void AttributedTextView::setInsetSize(const QSizeF &inset)
{
    const int w = qRound(inset.width());
    const int h = qRound(inset.height());
    setViewportMargins(w, h, w, h);
}

void AttributedTextView::setAttributedText(const std::optional<QString> &html)
{
    // Null leaves the shown text and its height as they are; it does not clear the view.
    if (!html || html == m_html)
        return;
    m_html = html;
    setHtml(*html);
    // The text is captured now, but font and width are read when the timer fires, so both may
    // still be set later in the same turn.
    QTimer::singleShot(0, this, [this, text = *html] {
        m_height = measure(text, font(), m_width);
        Q_EMIT heightChanged(m_height);
    });
}

qreal AttributedTextView::measure(const QString &html, const QFont &font, qreal width)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(width);
    // Rounded up so that a fractional height loses nothing: 33.2 becomes 34.
    return std::ceil(document.size().height());
}
