#pragma once

#include <QWidget>

#include <functional>

class ContentButton;
class FastSmartSearchManage;
class QLabel;
class QPlainTextEdit;

// The result page's card of the asked question on "mac-bg-1": collapsed, one line with a down chevron;
// expanded, the title and a colon, "Copy" (the question as plain text), the question read-only in up to three
// lines' height (the rest scrolls) and an up chevron. Every new ask collapses it.
class ResultInputPreview : public QWidget
{
    Q_OBJECT
public:
    // `copied` is called after a copy (the page shows its notice).
    ResultInputPreview(FastSmartSearchManage &manager, std::function<void()> copied,
                       QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Puts the question on the clipboard as plain text; nothing without a question.
    void copyQuestion();

    ContentButton *expandButton() const { return m_expand; }
    ContentButton *collapseButton() const { return m_collapse; }
    ContentButton *copyButton() const { return m_copy; }
    QLabel *lineLabel() const { return m_line; }
    QLabel *titleLabel() const { return m_title; }
    QPlainTextEdit *textArea() const { return m_textArea; }
    // Stops following the manager (the page is being replaced).
    void detach();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void fitText();

    FastSmartSearchManage &m_manager;
    std::function<void()> m_copied;
    bool m_expanded = false;
    QWidget *m_collapsedForm;
    QWidget *m_expandedForm;
    QLabel *m_line;
    ContentButton *m_expand;
    QLabel *m_title;
    ContentButton *m_copy;
    QPlainTextEdit *m_textArea;
    ContentButton *m_collapse;
};
