/*
 * Drives sign-in by phone, Google or a web window and holds the state that views draw. For a
 * phone, sendCodeAction checks the input and requestPhoneCode sends it; a good reply opens the
 * code step, where each box goes through codeBoxChanged and checkCodeComplete until
 * signInWithPhoneCode can run. A resend detours through the image captcha overlay and comes back
 * to requestPhoneCode by notification. Fields are mostly written through update, which emits
 * changed only when the value differs, so a handler that sets several fields emits several times
 * and a view may read the state halfway.
 */
#include "Models/Login/SignInSheetModel.h"

#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Models/Login/CountryPicker.h"
#include "Service/PhoneLoginEndpoints.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
const QString captchaPrefix = QStringLiteral("data:image/png;base64,");
// The overlay goes, and a successful sign-in closes the window, this long after the reply.
constexpr int resultDelayMs = 300;
constexpr int tickMs = 1000;
} // namespace

// Members are initialised in declaration order, so m_links has to stay declared before
// m_googleModel, which is built from it; the links parameter has been moved from by then. The
// scheduler is held by reference and must outlive the model.
SignInSheetModel::SignInSheetModel(ImportLoginInfo request, Links links, DelayScheduler &scheduler,
                                   QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_links(std::move(links))
    , m_scheduler(scheduler)
    , m_googleModel(m_links.google)
{
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this, [this](const QString &name) {
        if (name == QLatin1String("LoginLoadingName"))
            setLoading(true);
        else if (name == QLatin1String("ResendPhoneCodeNotificationName"))
            requestPhoneCode();
    });
}

void SignInSheetModel::setLoading(bool loading)
{
    update(m_isLoading, loading);
}

void SignInSheetModel::verifyHandedOver(const QString &answer, const QString &key)
{
    // Both values are stored before the post, because the handler connected in the constructor
    // calls requestPhoneCode, which reads them. Posting first could send the answer and key of an
    // earlier captcha.
    update(m_imageCode, answer);
    update(m_phoneImageKey, key);
    NotificationCenter::shared().post(QStringLiteral("ResendPhoneCodeNotificationName"));
    update(m_showVerifyView, false);
}

void SignInSheetModel::closeVerifyView()
{
    update(m_showVerifyView, false);
}

void SignInSheetModel::closeLoginError()
{
    update(m_isShowLoginError, false);
}

void SignInSheetModel::closeSheet()
{
    if (m_request.callback)
        m_request.callback();
}

QString SignInSheetModel::headingTitle() const
{
    return hasCustomHeading() ? m_request.incomeTitle : tr("Sign in");
}

void SignInSheetModel::setPhoneText(const QString &text)
{
    update(m_phoneText, text);
}

void SignInSheetModel::setPhoneTextEdit(bool editing)
{
    update(m_phoneTextEdit, editing);
}

void SignInSheetModel::setImageCode(const QString &text)
{
    update(m_imageCode, text);
}

void SignInSheetModel::setImageCodeEdit(bool editing)
{
    update(m_imageCodeEdit, editing);
}

std::optional<QString> SignInSheetModel::fullPhoneNumber(const QString &countryCode, const QString &phoneText)
{
    // Emptiness is tested on the text as typed. "49" with " 170 12 " gives "+4917012", and so does
    // "+49", since a plus already there is not doubled.
    if (countryCode.isEmpty() || phoneText.isEmpty())
        return std::nullopt;
    const QString code =
        countryCode.startsWith(QLatin1Char('+')) ? countryCode : QLatin1Char('+') + countryCode;
    return code + phoneText.trimmed().remove(QLatin1Char(' '));
}

QByteArray SignInSheetModel::decodeCaptcha(const QString &text)
{
    QString rest = text;
    rest.remove(captchaPrefix);
    // Only the Base64 alphabet: a line break or any other character makes the whole text invalid.
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    if (!alphabet.match(rest).hasMatch())
        return {};
    // The pattern checks characters, not length, so the decoder has to be strict as well: "QU="
    // matches the pattern, but its padded length is no multiple of four and the result is empty.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(rest.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

void SignInSheetModel::setCaptchaPath(const QString &path)
{
    if (path == m_phoneImageCodePath)
        return;
    // The bytes are renewed before either signal, so a slot that reads captchaBytes gets those of
    // the new text. An empty path decodes to empty bytes, which is how handleSendCodeResult
    // removes the picture.
    m_phoneImageCodePath = path;
    m_captchaBytes = decodeCaptcha(path);
    Q_EMIT captchaChanged();
    Q_EMIT changed();
}

void SignInSheetModel::sheetAppeared()
{
    // Done once, so that a later showing keeps the country picked in the meantime; only the
    // captcha is fetched each time.
    if (!m_countriesSet) {
        m_countriesSet = true;
        m_allCountrys = CountryPicker::sorted(m_links.countries);
        const std::optional<QString> region = m_links.region ? m_links.region() : std::nullopt;
        // Without a choice the fields stay as they are, which at the start means "+1" and "us".
        if (const auto choice = CountryPicker::defaultChoice(region, m_links.countryInfo)) {
            if (choice->countryCode)
                update(m_countryCode, *choice->countryCode);
            update(m_abbreviation, choice->abbreviation);
        }
        Q_EMIT countriesChanged();
    }
    requestImageCaptcha();
}

void SignInSheetModel::setSearchKey(const QString &key)
{
    update(m_searchKey, key);
}

void SignInSheetModel::hoverCountry(const Country &country)
{
    update(m_hoverAbbreviation, country.abbreviation.value_or(QString()));
}

void SignInSheetModel::selectCountry(const Country &country)
{
    // Left before anything changes, so the country code can't become a bare "+" and the picker
    // stays open.
    if (!country.code)
        return;
    update(m_countryCode, QLatin1Char('+') + *country.code);
    update(m_abbreviation, country.abbreviation.value_or(QString()));
    update(m_showCountryList, false);
    // openCountryPicker raised this flag together with the list, so both are taken back together.
    update(m_phoneTextEdit, false);
}

void SignInSheetModel::closeEditingAndPicker()
{
    endAllEditing();
    update(m_showCountryList, false);
}

void SignInSheetModel::endAllEditing()
{
    Q_EMIT endEditingRequested();
    update(m_phoneTextEdit, false);
    update(m_imageCodeEdit, false);
    for (int index = 0; index < codeLength; ++index)
        setPhoneCodeEdit(index, false);
}

void SignInSheetModel::setPhoneCodeEdit(int index, bool editing)
{
    // at() checks its bounds: an index outside 0 to 5 throws instead of writing past the array.
    update(m_codeEdits.at(index), editing);
}

void SignInSheetModel::setPhoneCode(int index, const QString &text)
{
    update(m_codes.at(index), text);
}

void SignInSheetModel::codeBoxChanged(int index, const QString &text)
{
    // Stored at once, so the queued completeness check below sees it. The direction of the focus
    // is also fixed now, from this text, whatever the box holds by the time the queued call runs.
    setPhoneCode(index, text);
    // After the field has finished its own handling of the key.
    QMetaObject::invokeMethod(
        this,
        [this, index, forward = !text.isEmpty()] {
            moveFocus(index, forward);
            checkCodeComplete();
        },
        Qt::QueuedConnection);
}

void SignInSheetModel::moveFocus(int index, bool forward)
{
    // A filled box 2 passes the focus to box 3, and a filled box 5 ends editing. An emptied box 2
    // passes it back to box 1, while an emptied box 0 changes nothing.
    if (forward) {
        setPhoneCodeEdit(index, false);
        if (index + 1 < codeLength)
            setPhoneCodeEdit(index + 1, true);
        else
            endAllEditing();
    } else if (index > 0) {
        setPhoneCodeEdit(index, false);
        setPhoneCodeEdit(index - 1, true);
    }
}

void SignInSheetModel::checkCodeComplete()
{
    // This runs after each committed box, not just the last, so filling a gap in the middle also
    // submits the code.
    for (const QString &code : m_codes) {
        if (code.isEmpty())
            return;
    }
    m_phoneCode.clear();
    for (const QString &code : m_codes)
        m_phoneCode += code;
    if (!fullPhoneNumber())
        return;
    // No box is empty at this point, so a total of six means one character per box. A box holding
    // two would make seven, and nothing is sent.
    if (m_phoneCode.size() == codeLength)
        signInWithPhoneCode();
}

void SignInSheetModel::signInWithPhoneCode()
{
    const std::optional<QString> phone = fullPhoneNumber();
    if (!phone)
        return;
    setLoading(true);
    update(m_warningText, QString());
    AINetwork::phoneLogin(*phone, m_phoneCode, this, [this](const std::optional<ServiceError> &error) {
        handlePhoneSignInResult(error);
    });
}

void SignInSheetModel::handlePhoneSignInResult(const std::optional<ServiceError> &error)
{
    if (!error) {
        // The overlay stays up during the delay and is taken off in finishPhoneSignIn, just before
        // the window closes.
        m_scheduler.schedule(resultDelayMs, this, [this] { finishPhoneSignIn(); });
        return;
    }
    // Only the overlay waits after a failure; the message below is set at once, while the overlay
    // is still up.
    m_scheduler.schedule(resultDelayMs, this, [this] { setLoading(false); });
    if (error->code == 1602) {
        update(m_warningText, tr("Please enter the correct verification code"));
        // The digits are kept and the focus returns to the last box, so committing a new last
        // digit is enough to submit again.
        setPhoneCodeEdit(codeLength - 1, true);
    } else {
        update(m_loginError, error->code == 1008
                                 ? tr("Phone/email linked to deleted account. Wait to register again.")
                                 : tr("Login failed, please try again."));
        update(m_isShowLoginError, true);
    }
    logError(QStringLiteral("phone"), *error);
}

void SignInSheetModel::finishPhoneSignIn()
{
    setLoading(false);
    closeSignInWindow();
    // Puts the model back on the account step with empty boxes and a new captcha, so that it can
    // be shown again for another sign-in.
    resetCodeStep();
}

void SignInSheetModel::closeSignInWindow()
{
    // Inside another window's sheet there is no sign-in window: its host hears the notification.
    if (!m_links.closeWindow || !m_links.closeWindow())
        NotificationCenter::shared().post(QStringLiteral("CloseLoginNotificationName"));
}

void SignInSheetModel::googleButtonAction()
{
    endAllEditing();
    setLoading(true);
    // signIn is given a bare callback without a context object, so this weak pointer is what keeps
    // a late reply from reaching a model destroyed in the meantime.
    QPointer<SignInSheetModel> self(this);
    m_googleModel.signIn([self](const std::optional<ServiceError> &error) {
        if (self)
            self->handleGoogleSignInResult(error);
    });
    Analytics::log(GAEvent::Sign_in_method, QVariantMap{{QStringLiteral("method"), QStringLiteral("google")}});
}

void SignInSheetModel::appleButtonAction()
{
    if (!m_links.openWebSignIn)
        return;
    // Raised before the window is opened: if the callback ran during that call, raising it
    // afterwards would leave the overlay up for good.
    setLoading(true);
    QPointer<SignInSheetModel> self(this);
    m_links.openWebSignIn([self](bool closed) {
        // The error is empty on this path, so `closed` alone decides: true just removes the
        // overlay, false closes the sign-in window.
        if (self)
            self->handleWebSignInResult(std::nullopt, closed);
    });
    endAllEditing();
    Analytics::log(GAEvent::Sign_in_method, QVariantMap{{QStringLiteral("method"), QStringLiteral("apple")}});
}

void SignInSheetModel::handleGoogleSignInResult(const std::optional<ServiceError> &error)
{
    if (!error) {
        // The window closes a moment after the reply; the sheet is not reset.
        m_scheduler.schedule(resultDelayMs, this, [this] { finishGoogleSignIn(); });
        return;
    }
    // Unlike the phone path, a failure takes the overlay off without delay. A cancelled sign-in
    // then shows no popup, yet it is still logged below.
    setLoading(false);
    if (error->code != GoogleAuthClient::cancelCode) {
        update(m_loginError, error->code == 1008
                                 ? tr("Phone/email linked to deleted account. Wait to register again.")
                                 : tr("Login failed, please try again."));
        update(m_isShowLoginError, true);
    }
    logError(QStringLiteral("google"), *error);
}

void SignInSheetModel::finishGoogleSignIn()
{
    setLoading(false);
    closeSignInWindow();
}

void SignInSheetModel::handleWebSignInResult(const std::optional<ServiceError> &error, bool closed)
{
    if (closed || error) {
        setLoading(false);
        return;
    }
    closeSignInWindow();
    setLoading(false);
}

void SignInSheetModel::resetCodeStep()
{
    // Leaving the code step before startCountDown holds the new count at 60, because countDownTick
    // does nothing while this flag is false.
    update(m_isInputPhoneCode, false);
    update(m_warningText, QString());
    for (int index = 0; index < codeLength; ++index)
        setPhoneCode(index, QString());
    m_phoneCode.clear();
    startCountDown();
    clearCodeFocus();
    requestImageCaptcha();
}

void SignInSheetModel::clearCodeFocus()
{
    for (int index = 0; index < codeLength; ++index)
        setPhoneCodeEdit(index, false);
    endAllEditing();
}

void SignInSheetModel::backToAccountStep()
{
    endAllEditing();
    // Digits, warning and count are kept. The count stands still from here until a newly sent code
    // restarts it.
    update(m_isInputPhoneCode, false);
}

void SignInSheetModel::startCountDown()
{
    update(m_countDown, 60);
    // A new generation retires the tick still pending from the previous count. If generation 3 is
    // waiting when 4 starts, its tick finds the mismatch and returns; otherwise both chains would
    // run and the count would drop by two each second.
    scheduleTick(++m_tickGeneration);
}

void SignInSheetModel::scheduleTick(int generation)
{
    m_scheduler.schedule(tickMs, this, [this, generation] {
        if (generation != m_tickGeneration)
            return;
        countDownTick();
        // Once at 0 the ticks would change nothing until the count starts again.
        if (m_countDown > 0)
            scheduleTick(generation);
    });
}

void SignInSheetModel::countDownTick()
{
    // On the account step the ticks go on but change nothing, so the count resumes from the same
    // value once the code step shows.
    if (m_isInputPhoneCode && m_countDown >= 1)
        update(m_countDown, m_countDown - 1);
}

QString SignInSheetModel::resendLabel() const
{
    return m_countDown <= 0 ? tr("Resend code") : tr("Resend code after %1s").arg(m_countDown);
}

void SignInSheetModel::resendCode()
{
    // This only opens the overlay. The request itself follows when verifyHandedOver brings back
    // the answer.
    if (m_countDown <= 0)
        update(m_showVerifyView, true);
}

void SignInSheetModel::logError(const QString &type, const ServiceError &error)
{
    // The error is logged by its domain, without the numeric code, so different codes of one
    // domain look alike in the log.
    Analytics::log(GAEvent::Sign_in_error,
                   QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("error"), error.domain}});
}

QString SignInSheetModel::codeSentToNumber() const
{
    const QString code =
        m_countryCode.startsWith(QLatin1Char('+')) ? m_countryCode : QLatin1Char('+') + m_countryCode;
    return code + QLatin1Char(' ') + m_phoneText;
}

void SignInSheetModel::sendCodeAction()
{
    // A press while a code request runs would send a second text message, whose late reply then reads
    // "too frequent" after the first one succeeded.
    if (m_isGettingPhoneCode)
        return;
    // The number is checked before the captcha answer, so with both empty only the phone line gets
    // a message.
    if (m_phoneText.isEmpty()) {
        update(m_phoneNumberError, tr("Invalid phone number."));
        return;
    }
    if (m_imageCode.isEmpty()) {
        update(m_imageCodeError, tr("Code error, please try again"));
        update(m_phoneNumberError, QString());
        return;
    }
    endAllEditing();
    requestPhoneCode();
    Analytics::log(GAEvent::Sign_in_method, QVariantMap{{QStringLiteral("method"), QStringLiteral("phone")}});
}

void SignInSheetModel::requestPhoneCode()
{
    const std::optional<QString> phone = fullPhoneNumber();
    // The checks are repeated here because a resend arrives by notification and skips
    // sendCodeAction. The captcha answer is not checked on that path, so an empty one goes to the
    // service as it is.
    if (!phone || m_isGettingPhoneCode)
        return;
    Analytics::log(GAEvent::Sign_in_country_code, QVariantMap{{QStringLiteral("code"), m_countryCode}});
    update(m_isGettingPhoneCode, true);
    AINetwork::sendPhoneCode(
        *phone, m_imageCode, m_phoneImageKey, this,
        [this](const std::optional<ServiceError> &error) { handleSendCodeResult(error); });
}

void SignInSheetModel::requestImageCaptcha()
{
    update(m_loadingImageCode, true);
    // The answer belonged to the old picture and is dropped now. Picture and key stay until a
    // reply replaces them, so a failed request still leaves a matching pair.
    update(m_imageCode, QString());
    update(m_imageCodeError, QString());
    AINetwork::getPhoneImageCaptcha(
        this,
        [this](const std::optional<QString> &image, const std::optional<QString> &key,
               const std::optional<ServiceError> &error) { handleImageCaptchaResult(image, key, error); });
}

void SignInSheetModel::refreshImageCaptcha()
{
    requestImageCaptcha();
    Analytics::log(GAEvent::Sign_in_refresh_code);
}

void SignInSheetModel::openCountryPicker()
{
    update(m_showCountryList, true);
    update(m_phoneTextEdit, true);
}

void SignInSheetModel::phoneFieldCommitted(const QString &text)
{
    // Text of any kind clears the message; whether the number is valid shows only in the reply to
    // the code request.
    if (!text.isEmpty())
        update(m_phoneNumberError, QString());
}

void SignInSheetModel::openTermsOfService()
{
    if (m_links.open)
        m_links.open(m_links.terms);
    Analytics::log(GAEvent::Sign_in_link_tap,
                   QVariantMap{{QStringLiteral("link"), QStringLiteral("Terms of Service")}});
}

void SignInSheetModel::openPrivacyPolicy()
{
    if (m_links.open)
        m_links.open(m_links.privacy);
    Analytics::log(GAEvent::Sign_in_link_tap,
                   QVariantMap{{QStringLiteral("link"), QStringLiteral("Privacy Policy")}});
}

void SignInSheetModel::handleImageCaptchaResult(const std::optional<QString> &image,
                                                const std::optional<QString> &key,
                                                const std::optional<ServiceError> &error)
{
    update(m_loadingImageCode, false);
    if (error) {
        logError(QStringLiteral("image"), *error);
        update(m_imageCodeError, tr("Retrieve image failed, please try again."));
        return;
    }
    // Picture and key are used as a pair, so a reply with just one of them replaces neither.
    if (!image || !key)
        return;
    setCaptchaPath(*image);
    update(m_phoneImageKey, *key);
    update(m_imageCodeError, QString());
}

void SignInSheetModel::handleSendCodeResult(const std::optional<ServiceError> &error)
{
    update(m_isGettingPhoneCode, false);
    if (!error) {
        // Once a code is sent, picture, answer and key are all emptied. With the stored path
        // empty, the next picture counts as a change even when its text is the same as before.
        setCaptchaPath(QString());
        update(m_imageCode, QString());
        update(m_phoneImageKey, QString());
        update(m_imageCodeError, QString());
        update(m_isInputPhoneCode, true);
        // A successful resend comes through here too: the focus goes to the first box and the
        // count restarts at 60.
        setPhoneCodeEdit(0, true);
        startCountDown();
        return;
    }
    // A failure starts no countdown, so after a failed resend the count is still 0 and resendCode
    // can open the captcha again at once.
    QString text;
    switch (error->code) {
    case 1603:
    case 1604:
        text = tr("Verification code request is too frequent.");
        update(m_imageCodeError, text);
        break;
    case 1601:
        text = tr("Code error, please try again");
        update(m_imageCodeError, text);
        break;
    case 1605:
        text = tr("Invalid phone number.");
        update(m_phoneNumberError, text);
        break;
    default:
        text = tr("Failed to get code. Please retry.");
        // In the code step this case leaves the account step's line alone and shows only the
        // warning below; the cases above set their line in either step.
        if (!m_isInputPhoneCode)
            update(m_imageCodeError, text);
        break;
    }
    // The account step's lines are hidden while the code step shows: a failed resend says so there too.
    if (m_isInputPhoneCode)
        update(m_warningText, text);
    logError(QStringLiteral("captcha"), *error);
}
