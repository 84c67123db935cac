#pragma once

#include "Foundation/Text/EditorCommand.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"

#include <QObject>
#include <QString>

class DelayScheduler;

// The decisions of the quick-ask result page and its header. The page is where an ask starts: `ask` on
// the manager's ask state moves a typed follow-up into the question and requests the answer (an empty
// question ends as `finish` at once). Return in the header asks, Backspace in its empty field goes back
// (or stops a running answer), and the "Copied" notice shows for 1.5 s after the first of any copies.
// One per page; the page is made anew each time the panel turns to its result page. Main thread.
class FastSmartSearchResultModel : public QObject
{
    Q_OBJECT
public:
    using AskStatusType = FastSmartSearchManage::AskStatusType;

    static constexpr int copiedMs = 1500;
    static constexpr int focusDelayMs = 500;

    FastSmartSearchResultModel(FastSmartSearchManage &manager, DelayScheduler &scheduler,
                               QObject *parent = nullptr);

    FastSmartSearchManage &manager() const { return m_manager; }
    DelayScheduler &scheduler() const { return m_scheduler; }

    // The page's own ask state: `none` until an ask starts from this page.
    AskStatusType status() const { return m_status; }
    bool copied() const { return m_copied; }
    // Shows the notice; it hides 1.5 s after it turned on, however many copies came meanwhile.
    void setCopied();

    // The page came on screen.
    void appeared();
    // Return in the header's field.
    void returnPressed();
    // An editing command of the header's field (Backspace in an empty field goes back or stops).
    void editorCommand(EditorCommand command);
    // The header's back button.
    void back();
    // Stops following the manager (the page is being replaced). Otherwise the subscription ends with this
    // model, which may outlive the manager (the panel goes after it).
    void detach();

    // Header: the back button (normal style only), the prompt chip, the field's placeholder and height.
    bool showsBackButton() const;
    bool showsPromptChip() const;
    QString placeholder() const;
    int headerHeight() const;
    bool insetsField() const;

Q_SIGNALS:
    void statusChanged(AskStatusType status);
    void copiedChanged(bool copied);

private:
    void onStatus(AskStatusType status);

    FastSmartSearchManage &m_manager;
    DelayScheduler &m_scheduler;
    int m_statusToken = 0;
    AskStatusType m_status = AskStatusType::none;
    bool m_copied = false;
};
