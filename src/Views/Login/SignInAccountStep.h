#pragma once

#include <QWidget>

class CaptchaPictureView;
class LoadingView;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class SignInSheetModel;
class TextFieldWrapper;

// The sheet's account step: the heading, the phone block (country code and number), the captcha row and
// "Send code", each line under its field for that field's failure; under them the other methods.
class SignInAccountStep : public QWidget
{
    Q_OBJECT
public:
    explicit SignInAccountStep(SignInSheetModel &model, QWidget *parent = nullptr);

    QLabel *headingLabel() const { return m_heading; }
    QLabel *descriptionLabel() const { return m_description; }
    QPushButton *countryButton() const { return m_country; }
    TextFieldWrapper *phoneField() const { return m_phone; }
    QLabel *phoneErrorLabel() const { return m_phoneError; }
    TextFieldWrapper *captchaField() const { return m_captcha; }
    CaptchaPictureView *captchaPicture() const { return m_picture; }
    QPushButton *refreshButton() const { return m_refresh; }
    QLabel *captchaErrorLabel() const { return m_captchaError; }
    QPushButton *sendCodeButton() const { return m_sendCode; }
    // The other methods: the "Or" row, the Google button (only while Google sign-in is configured) and the
    // web sign-in button.
    QWidget *otherMethods() const { return m_otherMethods; }
    QPushButton *googleButton() const { return m_google; }
    QPushButton *appleButton() const { return m_apple; }
    // The row of the picker's place; the picker fills it (hidden while closed).
    QWidget *pickerArea() const { return m_pickerArea; }

private:
    void refresh();

    SignInSheetModel &m_model;
    QLabel *m_heading;
    QLabel *m_description;
    QPushButton *m_country;
    TextFieldWrapper *m_phone;
    QWidget *m_phoneLine;
    QLabel *m_phoneError;
    QWidget *m_pickerArea;
    QWidget *m_lowerPart;
    QWidget *m_captchaGap;
    TextFieldWrapper *m_captcha;
    QWidget *m_captchaLine;
    CaptchaPictureView *m_picture;
    QPushButton *m_refresh;
    QLabel *m_captchaError;
    QWidget *m_sendGap;
    QPushButton *m_sendCode;
    LoadingView *m_sending;
    QGraphicsOpacityEffect *m_sendFade = nullptr;
    QWidget *m_otherMethods;
    QPushButton *m_google;
    QPushButton *m_apple;
};
