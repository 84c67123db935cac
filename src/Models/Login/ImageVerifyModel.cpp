/*
 * Fetches a captcha picture with its key and passes the user's answer on through the verified
 * signal. loadCaptcha has to succeed once before verify has a key to send, and a failed load keeps
 * the earlier picture and key.
 */
#include "Models/Login/ImageVerifyModel.h"

#include "Models/Login/SignInSheetModel.h"
#include "Service/PhoneLoginEndpoints.h"

ImageVerifyModel::ImageVerifyModel(QObject *parent)
    : QObject(parent)
{}

void ImageVerifyModel::setImageCode(const QString &text)
{
    if (text == m_imageCode)
        return;
    m_imageCode = text;
    Q_EMIT changed();
}

void ImageVerifyModel::setImageCodeEdit(bool editing)
{
    if (editing == m_imageCodeEdit)
        return;
    m_imageCodeEdit = editing;
    Q_EMIT changed();
}

void ImageVerifyModel::loadCaptcha()
{
    m_loadingImageCode = true;
    m_imageCode.clear();
    m_imageCodeError.clear();
    Q_EMIT changed();
    AINetwork::getPhoneImageCaptcha(this, [this](const std::optional<QString> &image,
                                                 const std::optional<QString> &key,
                                                 const std::optional<ServiceError> &error) {
        m_loadingImageCode = false;
        if (error || !image || !key) {
            m_imageCodeError = tr("Retrieve image failed, please try again.");
        } else {
            m_imageCodeKey = *key;
            m_imageCodeError.clear();
            // The same picture text is neither decoded nor announced again, though the key above
            // is still renewed.
            if (*image != m_imageCodePath) {
                m_imageCodePath = *image;
                m_captchaBytes = SignInSheetModel::decodeCaptcha(*image);
                Q_EMIT captchaChanged();
            }
        }
        Q_EMIT changed();
    });
}

void ImageVerifyModel::verify()
{
    // The answer goes out before the close request, so a listener that drops this model on closing
    // already has it.
    Q_EMIT verified(m_imageCode, m_imageCodeKey);
    Q_EMIT closeRequested();
}

void ImageVerifyModel::close()
{
    Q_EMIT closeRequested();
}
