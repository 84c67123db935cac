#pragma once

#include "Pages/Bots/KSRobotListViewModel.h"

#include <QPointer>
#include <QTextEdit>

// The bot list's view of the host's text view: where the selection starts, how long the text is, and an
// empty selection put at a place. Without a text view (none given, or gone) the list leaves the caret.
class TextViewCaret : public KSRobotListViewModel::Editor
{
public:
    void setTextView(QTextEdit *textView) { m_textView = textView; }

    bool hasTextView() const override { return m_textView; }
    int selectionStart() const override;
    int textLength() const override;
    void setEmptySelection(int location) override;

private:
    QPointer<QTextEdit> m_textView;
};
