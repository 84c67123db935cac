#pragma once

#include "App/Login/ImportLoginInfo.h"
#include "Models/Login/SignInSheetModel.h"

#include <QWidget>

#include <optional>

class CloseButtonProxy;
class KSSignInAccountView;
class QPushButton;
class SignInLoadingOverlay;

// The sign-in content, 800 x 540: the decorative left panel and the sheet, with the loading overlay over the
// sheet and, when the request says the content sits in another window's sheet, its own close button. It owns
// the model of one sign-in. showWindow() puts it into the one sign-in window.
class KSSignInView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "KSSignInView";
    static constexpr int contentWidth = 800;
    static constexpr int contentHeight = 540;
    static constexpr int leftPanelWidth = 339;

    KSSignInView(ImportLoginInfo request, SignInSheetModel::Links links, QWidget *parent = nullptr);

    // Opens the sign-in window (the default request when none is given; a proxy that closes the window when
    // none is given), or brings the open one forward and drops both. Main thread.
    static void showWindow(CloseButtonProxy *proxy, const std::optional<ImportLoginInfo> &request);
    // The first of the program's windows whose identifier is exactly "KSSignInView".
    static QWidget *existingWindow();
    // The terms and privacy pages of the app context, opened in the default browser.
    static SignInSheetModel::Links defaultLinks();

    SignInSheetModel &model() { return m_model; }
    KSSignInAccountView *sheet() const { return m_sheet; }
    SignInLoadingOverlay *loadingOverlay() const { return m_loading; }
    // Null unless the request is shown in another window's sheet.
    QPushButton *sheetCloseButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    SignInSheetModel m_model;
    KSSignInAccountView *m_sheet;
    SignInLoadingOverlay *m_loading;
    QPushButton *m_close = nullptr;
};
