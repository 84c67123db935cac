#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ContentButton;
class FastSmartSearchManage;
class KSResultWebView;
class NamedImageLabel;
class QLabel;
class ResultViewModel;
class SettingsStore;
class TranslateLanguageView;

// The answer card of the result page: "Result" (with the translate picker for a translate prompt), Stop or
// Retry and Copy over the shared answer page, which
// gets the text and state the model works out. The answer page is lent by the panel's root and handed
// back (reparented) when the card goes.
class ResultView : public QWidget
{
    Q_OBJECT
public:
    ResultView(FastSmartSearchManage &manager, SettingsStore &defaults, KSResultWebView *answerPage,
               std::function<void()> copied, QWidget *parent = nullptr);

    ResultViewModel &model() const { return *m_model; }
    ContentButton *stopRetryButton() const { return m_stopRetry; }
    ContentButton *copyButton() const { return m_copy; }
    QLabel *stopRetryText() const { return m_stopRetryText; }
    // The translate picker of a translate prompt, else null.
    TranslateLanguageView *picker() const { return m_picker; }
    // Gives the answer page to `keeper`, hidden.
    void handBack(QWidget *keeper);

private:
    void follow();

    ResultViewModel *m_model;
    QPointer<KSResultWebView> m_answerPage;
    QWidget *m_header;
    ContentButton *m_stopRetry;
    NamedImageLabel *m_stopRetryImage;
    QLabel *m_stopRetryText;
    ContentButton *m_copy;
    TranslateLanguageView *m_picker = nullptr;
};
