#pragma once

#include <QPointer>
#include <QWidget>

class AICustomTextFieldStateData;
class BottomHotKeyTipView;
class CopiedNotice;
class FastSmartSearchManage;
class FastSmartSearchResultModel;
class HeaderSearchView;
class InputPreview;
class ResultInputPreview;
class KSResultWebView;
class ResultView;
class SettingsStore;

// The quick-ask panel's result page: the header, a divider, the preview of what is about to be asked (until
// an ask starts from the page) or of what was asked, the answer card while there is a question, and the
// bottom key hints, with the "Copied" notice floating over it. Made anew each time the panel turns to it; the answer
// page it shows is the root's, lent for as long as the page lives.
class FastSmartSearchResultView : public QWidget
{
    Q_OBJECT
public:
    FastSmartSearchResultView(FastSmartSearchManage &manager, SettingsStore &defaults,
                              KSResultWebView *answerPage, QWidget *parent = nullptr);

    FastSmartSearchResultModel &model() const { return *m_model; }
    HeaderSearchView *header() const { return m_header; }
    // Null while there is no question.
    ResultView *resultView() const { return m_resultView; }
    CopiedNotice *notice() const { return m_notice; }
    // Null once an ask started from the page.
    InputPreview *inputPreview() const { return m_inputPreview; }
    // Null until an ask started from the page.
    ResultInputPreview *resultInputPreview() const { return m_resultInputPreview; }
    BottomHotKeyTipView *tips() const { return m_tips; }
    // Stops following the manager and gives the answer page back to `keeper` (the page is being replaced).
    void retire(QWidget *keeper);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followManager();
    void followStatus();
    void placeNotice();

    FastSmartSearchManage &m_manager;
    SettingsStore &m_defaults;
    FastSmartSearchResultModel *m_model;
    AICustomTextFieldStateData *m_inputStateData;
    QPointer<KSResultWebView> m_answerPage;
    HeaderSearchView *m_header;
    QWidget *m_column;
    QWidget *m_previewSlot;
    InputPreview *m_inputPreview = nullptr;
    ResultInputPreview *m_resultInputPreview = nullptr;
    BottomHotKeyTipView *m_tips;
    ResultView *m_resultView = nullptr;
    CopiedNotice *m_notice;
};
