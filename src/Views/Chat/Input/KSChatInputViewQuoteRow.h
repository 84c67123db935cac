#pragma once

#include "Views/Chat/Input/KSChatInputView.h"

#include <QPointer>
#include <QWidget>

class AIDataContact;
class QPushButton;

// The quoted text waiting to go with the next message, under the editor: at most two lines of 12-point
// text on a rounded plate (the second line cut with an ellipsis), and a button that drops the quote. The
// row is at least 28 points high for one line of text, 44 for two.
class KSChatInputView::QuoteRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 346;

    explicit QuoteRow(QWidget *parent = nullptr);

    // The contact whose quote is shown and dropped.
    void setContact(AIDataContact *contact);
    void setText(const QString &text);
    QString text() const;
    // The lines the quote takes (1 or 2) at its present width.
    int lineCount() const;
    // 0 until the text has been laid out, then 28 or 44.
    int quoteTextHeight() const { return m_quoteTextHeight; }
    QPushButton *closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class QuoteText;

    void measure();

    QPointer<AIDataContact> m_contact;
    QuoteText *m_text;
    QPushButton *m_close;
    int m_quoteTextHeight = 0;
};
