#pragma once

#include "App/Country.h"
#include "App/Login/ImportLoginInfo.h"
#include "Models/Login/AIGoogleLoginModel.h"
#include "Service/Pipeline/ServiceError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class DelayScheduler;

// The state of one sign-in window (or of the same content in another window's sheet): the overlays the
// window lays over the sheet (loading, image captcha, error popup) and the sheet's account step, whose
// actions talk to the service's phone sign-in. Views draw it and hand it what the user types; every reply
// comes back here on the main thread, and none arrives once the model is gone.
class SignInSheetModel : public QObject
{
    Q_OBJECT
public:
    // What the sheet reaches outside itself: the terms and privacy pages and how a page is opened (the
    // default browser); closing the sign-in window (false when none is open: the content sits in another
    // window's sheet); the country table and the system's region; the Google client (none: no Google
    // button) and the web sign-in window, which calls back with true when the user closed it.
    struct Links
    {
        QUrl terms;
        QUrl privacy;
        std::function<void(const QUrl &)> open;
        std::function<bool()> closeWindow;
        QList<Country> countries;
        QHash<QString, Country> countryInfo;
        std::function<std::optional<QString>()> region;
        GoogleAuthClient *google = nullptr;
        std::function<void(std::function<void(bool closed)>)> openWebSignIn;
    };

    // `scheduler` runs the countdown's tick and the steps 0.3 s after a sign-in's reply.
    SignInSheetModel(ImportLoginInfo request, Links links, DelayScheduler &scheduler,
                     QObject *parent = nullptr);

    const ImportLoginInfo &request() const { return m_request; }

    // --- The window's overlays ---------------------------------------------------------------------------
    bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);
    bool showVerifyView() const { return m_showVerifyView; }
    // The image captcha handed over an answer and its key: the code is asked for again with them.
    void verifyHandedOver(const QString &answer, const QString &key);
    void closeVerifyView();
    bool isShowLoginError() const { return m_isShowLoginError; }
    QString loginError() const { return m_loginError; }
    void closeLoginError();
    // The close button a sheet-hosted content draws: runs the request's callback, when there is one.
    void closeSheet();

    // --- Heading -------------------------------------------------------------------------------------------
    // The request's title when it has one; then the description is shown under it.
    bool hasCustomHeading() const { return !m_request.incomeTitle.isEmpty(); }
    QString headingTitle() const;
    QString headingDescription() const { return m_request.incomeDesc; }

    // --- Account step -------------------------------------------------------------------------------------
    QString phoneText() const { return m_phoneText; }
    void setPhoneText(const QString &text);
    bool phoneTextEdit() const { return m_phoneTextEdit; }
    void setPhoneTextEdit(bool editing);
    QString phoneNumberError() const { return m_phoneNumberError; }
    QString countryCode() const { return m_countryCode; }
    QString abbreviation() const { return m_abbreviation; }
    bool showCountryList() const { return m_showCountryList; }

    // --- Country picker -----------------------------------------------------------------------------------
    // The table in the picker's order (set the first time the sheet shows).
    const QList<Country> &allCountrys() const { return m_allCountrys; }
    QString searchKey() const { return m_searchKey; }
    void setSearchKey(const QString &key);
    QString hoverAbbreviation() const { return m_hoverAbbreviation; }
    // The pointer entered a row (leaving one changes nothing).
    void hoverCountry(const Country &country);
    // A record with a code becomes the chosen country and the picker closes; one without does nothing.
    void selectCountry(const Country &country);

    QString imageCode() const { return m_imageCode; }
    void setImageCode(const QString &text);
    bool imageCodeEdit() const { return m_imageCodeEdit; }
    void setImageCodeEdit(bool editing);
    QString imageCodeError() const { return m_imageCodeError; }
    QString phoneImageKey() const { return m_phoneImageKey; }
    bool loadingImageCode() const { return m_loadingImageCode; }
    // The captcha picture as the service sent it, and its bytes (decoded once per change of the text;
    // empty when the text is no strict Base64).
    QString phoneImageCodePath() const { return m_phoneImageCodePath; }
    QByteArray captchaBytes() const { return m_captchaBytes; }
    bool isGettingPhoneCode() const { return m_isGettingPhoneCode; }

    // --- Code step ----------------------------------------------------------------------------------------
    static constexpr int codeLength = 6;
    bool isInputPhoneCode() const { return m_isInputPhoneCode; }
    QString warningText() const { return m_warningText; }
    // Box `index` (0 to 5): its digit, and whether it is the one being typed into.
    QString phoneCode(int index) const { return m_codes.at(index); }
    void setPhoneCode(int index, const QString &text);
    bool phoneCodeEdit(int index) const { return m_codeEdits.at(index); }
    void setPhoneCodeEdit(int index, bool editing);
    // A box committed its text: one event-loop turn later the focus moves on (or back, for an empty box)
    // and a complete code is sent.
    void codeBoxChanged(int index, const QString &text);
    void checkCodeComplete();
    // Seconds before a new code may be asked for; it counts down only while the code step shows.
    int countDown() const { return m_countDown; }
    void startCountDown();
    void countDownTick();
    QString resendLabel() const;
    // At 0 only: the image captcha for a new code.
    void resendCode();
    void backToAccountStep();
    void clearCodeFocus();
    // "+<code> <number as typed>": the number the subtitle names.
    QString codeSentToNumber() const;

    void handlePhoneSignInResult(const std::optional<ServiceError> &error);

    // "+<code><number>" with the typed number trimmed and its spaces removed; none when either is empty.
    static std::optional<QString> fullPhoneNumber(const QString &countryCode, const QString &phoneText);
    std::optional<QString> fullPhoneNumber() const { return fullPhoneNumber(m_countryCode, m_phoneText); }
    // The picture's bytes: every "data:image/png;base64," removed, the rest strict Base64 (any character
    // outside the alphabet, a line break included, fails); empty on failure.
    static QByteArray decodeCaptcha(const QString &text);

    // Each time the sheet comes on screen: a new captcha.
    void sheetAppeared();
    // A click on the sheet that no control takes: editing ends and the picker closes.
    void closeEditingAndPicker();
    void endAllEditing();
    void sendCodeAction();
    void requestPhoneCode();
    void requestImageCaptcha();
    void refreshImageCaptcha();
    void openCountryPicker();
    void phoneFieldCommitted(const QString &text);
    void openTermsOfService();
    void openPrivacyPolicy();

    // --- The other methods ---------------------------------------------------------------------------------
    // The Google button shows only while Google sign-in is configured.
    bool googleSignInAvailable() const { return m_googleModel.isConfigured(); }
    bool webSignInAvailable() const { return bool(m_links.openWebSignIn); }
    void googleButtonAction();
    void appleButtonAction();
    void handleGoogleSignInResult(const std::optional<ServiceError> &error);
    // The web sign-in window's outcome: `closed` when the user closed it, else the record is stored.
    void handleWebSignInResult(const std::optional<ServiceError> &error, bool closed);

    // Replies of the account step's requests.
    void handleImageCaptchaResult(const std::optional<QString> &image, const std::optional<QString> &key,
                                  const std::optional<ServiceError> &error);
    void handleSendCodeResult(const std::optional<ServiceError> &error);

Q_SIGNALS:
    // Any field changed.
    void changed();
    // The captcha text changed (the picture is drawn anew).
    void captchaChanged();
    // The window's keyboard focus should go (every edit flag is already false).
    void endEditingRequested();
    // The country table was set.
    void countriesChanged();

private:
    template <class T> void update(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }
    void setCaptchaPath(const QString &path);
    void moveFocus(int index, bool forward);
    void signInWithPhoneCode();
    void finishPhoneSignIn();
    void finishGoogleSignIn();
    void closeSignInWindow();
    void resetCodeStep();
    void scheduleTick(int generation);
    void logError(const QString &type, const ServiceError &error);

    ImportLoginInfo m_request;
    Links m_links;
    DelayScheduler &m_scheduler;
    AIGoogleLoginModel m_googleModel;

    bool m_isLoading = false;
    bool m_showVerifyView = false;
    bool m_isShowLoginError = false;
    QString m_loginError;

    QString m_phoneText;
    bool m_phoneTextEdit = false;
    QString m_phoneNumberError;
    QString m_countryCode = QStringLiteral("+1");
    QString m_abbreviation = QStringLiteral("us");
    bool m_showCountryList = false;
    bool m_countriesSet = false;
    QList<Country> m_allCountrys;
    QString m_searchKey;
    QString m_hoverAbbreviation;
    QString m_imageCode;
    bool m_imageCodeEdit = false;
    QString m_imageCodeError;
    QString m_phoneImageKey;
    bool m_loadingImageCode = false;
    QString m_phoneImageCodePath;
    QByteArray m_captchaBytes;
    bool m_isGettingPhoneCode = false;
    bool m_isInputPhoneCode = false;
    QString m_warningText;
    std::array<QString, codeLength> m_codes;
    std::array<bool, codeLength> m_codeEdits{};
    QString m_phoneCode;
    int m_countDown = 60;
    int m_tickGeneration = 0;
};
