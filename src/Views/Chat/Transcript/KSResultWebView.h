#pragma once

#include "WebPage/Transcript/PageMessage.h"
#include "WebPage/Transcript/QuickAskMessage.h"
#include "WebPage/Transcript/ResultModel.h"

#include <QWidget>

#include <functional>

class KSWebView;

// The quick-ask panel's one answer in the chat page: the host hands in the text and the state, which are
// sent to the page whole at each change; the page's theme and text size follow the program; the view
// grows with the page's content, from its resting height up to 200 points, never shrinking for the page.
class KSResultWebView : public QWidget
{
    Q_OBJECT
public:
    enum class ChatStatusType { none, waitReceive, receiving, finish };

    static constexpr double initialHeight = 108;
    static constexpr double smallHeight = 70;
    static constexpr double maxHeight = 200;
    // The quick-ask panel's answer id in the page.
    static inline const QString messageId = QStringLiteral("11");

    // Whether the quick-ask panel shows its small style; registered by the panel once it exists.
    static std::function<bool()> &isSmallStyle();

    explicit KSResultWebView(QWidget *parent = nullptr);

    QString msg() const { return m_msg; }
    void setMsg(const QString &msg);
    ChatStatusType chatStatus() const { return m_chatStatus; }
    void setChatStatus(ChatStatusType status);
    void setIsError(bool isError) { m_isError = isError; }
    void setErrorType(const QString &errorType) { m_errorType = errorType; }
    void setErrorAction(const QString &errorAction) { m_errorAction = errorAction; }

    // Makes and loads the page now, the view still hidden: its first show then only fills it.
    void loadAhead();

    double pageHeight() const { return m_height; }
    KSWebView *webView() const { return m_webView; }

    // The page's actions: "init", "clickLink", "contentHeight".
    void webMessagesBox(const PageMessage &msg);
    // The page asked for its state: theme, text size, then the message in its first form.
    void updateResultMessage();
    // The text or the state changed: the message again.
    void pushResultMessage();

Q_SIGNALS:
    void pageHeightChanged(double height);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QuickAskMessage baseMessage() const;
    QString theme() const;
    void setPageHeight(double height);

    ResultModel m_viewModel;
    KSWebView *m_webView;
    QString m_msg;
    ChatStatusType m_chatStatus = ChatStatusType::none;
    bool m_isError = false;
    QString m_errorType;
    QString m_errorAction;
    double m_height = initialHeight;
    QString m_sentTheme;
};
