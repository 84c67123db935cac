#pragma once

#include "App/Login/ImportLoginInfo.h"
#include "Models/Login/SignInSheetModel.h"

#include <QWidget>

#include <optional>

class CloseButtonProxy;
class DelayScheduler;
class ImageVerifyView;
class KSLoginErrorView;
class KSSignInAccountView;
class QPushButton;
class SignInLoadingOverlay;

// The sign-in content, 800 x 540: the decorative left panel and the sheet, with the loading overlay over the
// sheet, the image captcha and the error card over everything (Esc closes the topmost of those and the
// country picker) and, when the request says the content sits in another window's sheet, its own close
// button. It owns the model of one sign-in. showWindow() puts it into the one sign-in window.
class KSSignInView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "KSSignInView";
    static constexpr int contentWidth = 800;
    static constexpr int contentHeight = 540;
    static constexpr int leftPanelWidth = 339;

    KSSignInView(ImportLoginInfo request, SignInSheetModel::Links links, DelayScheduler &scheduler,
                 QWidget *parent = nullptr);

    // Opens the sign-in window (the default request when none is given; a proxy that closes the window when
    // none is given), or brings the open one forward and drops both. Main thread.
    static void showWindow(CloseButtonProxy *proxy, const std::optional<ImportLoginInfo> &request);
    // The first of the program's windows whose identifier is exactly "KSSignInView".
    static QWidget *existingWindow();
    // The app context's terms and privacy pages (opened in the default browser) and country table, the
    // sign-in window, the system's region.
    static SignInSheetModel::Links defaultLinks();

    SignInSheetModel &model() { return m_model; }
    KSSignInAccountView *sheet() const { return m_sheet; }
    SignInLoadingOverlay *loadingOverlay() const { return m_loading; }
    // Null unless the request is shown in another window's sheet.
    QPushButton *sheetCloseButton() const { return m_close; }
    // The image captcha while it shows (a new one each time), and the error card.
    ImageVerifyView *verifyView() const { return m_verify; }
    KSLoginErrorView *errorView() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    SignInSheetModel m_model;
    KSSignInAccountView *m_sheet;
    SignInLoadingOverlay *m_loading;
    QPushButton *m_close = nullptr;
    ImageVerifyView *m_verify = nullptr;
    KSLoginErrorView *m_error;
    QWidget *m_mask;
};
