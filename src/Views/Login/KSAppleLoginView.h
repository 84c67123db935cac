#pragma once

#include "Models/Login/WebSignInModel.h"

#include <QWidget>

class CloseButtonProxy;
class WebModel;

// The web sign-in window's content, 1000 x 600: the service's sign-in page in the one phone-agent web view of
// the run. The page's result reaches the content's model only while the window is open, and only from the
// sign-in page's origin.
class KSAppleLoginView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "KSAppleLoginView";
    static constexpr int contentWidth = 1000;
    static constexpr int contentHeight = 600;

    // Opens the window on the sign-in page under the app context's web site, or brings the open one forward
    // (then `loginCallBack` is never called). Main thread.
    static void show(WebSignInModel::Callback loginCallBack);
    static QWidget *existingWindow();
    // Made on first use and kept for the run: the page's model and the close button's proxy.
    static WebModel &appleLoginWebModel();
    // Deletes the shared page (at quit; a test before the application object goes).
    static void releaseWebModel();
    static CloseButtonProxy &appleLoginCloseProxy();

    KSAppleLoginView(const QUrl &page, WebSignInModel::Callback loginCallBack, QWidget *parent = nullptr);
    ~KSAppleLoginView() override;

    WebSignInModel &model() { return m_model; }

private:
    void installPageHandler();

    QUrl m_page;
    WebSignInModel m_model;
};
