#pragma once

#include <QPointer>
#include <QWidget>

class AIDataChatSession;
class AIDataContact;
class ChatTranscript;
class KSWebView;

// The transcript of one chat session in the chat page of its placement (the main window's or the side
// bar's page, which outlives this view). What it sends and how it answers the page's actions is the
// transcript's (ChatTranscript); this view shows the page and hands it appearance and visibility.
class KSChatWebView : public QWidget
{
    Q_OBJECT
public:
    KSChatWebView(AIDataChatSession *session, bool isOrbel, AIDataContact *contact,
                  QWidget *parent = nullptr);

    ChatTranscript *transcript() const { return m_transcript; }
    KSWebView *webView() const { return m_webView; }
    // Shows another session in the same page.
    void setSession(AIDataChatSession *session);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Becomes the placement's page handler, replacing the view that had it before.
    void installPageHandler();
    QString appearance() const;

    ChatTranscript *m_transcript;
    KSWebView *m_webView;
};
