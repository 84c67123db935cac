#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The image captcha asked for before a code is sent again: one per showing, fetching its own captcha. Verify
// hands the typed answer and the picture's key on (even empty) and closes; Close only closes. Nothing here
// checks the answer: the code request that follows does.
class ImageVerifyModel : public QObject
{
    Q_OBJECT
public:
    explicit ImageVerifyModel(QObject *parent = nullptr);

    QString imageCode() const { return m_imageCode; }
    void setImageCode(const QString &text);
    bool imageCodeEdit() const { return m_imageCodeEdit; }
    void setImageCodeEdit(bool editing);
    QString imageCodeKey() const { return m_imageCodeKey; }
    QString imageCodePath() const { return m_imageCodePath; }
    QByteArray captchaBytes() const { return m_captchaBytes; }
    QString imageCodeError() const { return m_imageCodeError; }
    bool loadingImageCode() const { return m_loadingImageCode; }

    // A new captcha (the answer emptied; the picture shown stays until a new one arrives).
    void loadCaptcha();
    void verify();
    void close();

Q_SIGNALS:
    void changed();
    void captchaChanged();
    void verified(const QString &answer, const QString &key);
    void closeRequested();

private:
    QString m_imageCode;
    bool m_imageCodeEdit = false;
    QString m_imageCodeKey;
    QString m_imageCodePath;
    QByteArray m_captchaBytes;
    QString m_imageCodeError;
    bool m_loadingImageCode = false;
};
