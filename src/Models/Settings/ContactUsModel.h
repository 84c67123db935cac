#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class DelayScheduler;
class SettingsStore;

// The feedback form: the e-mail (the last accepted one remembered in the standard settings), the text (at
// most 6000 characters as the user sees them: an emoji is one), the warnings of a refused send, sending through the feedback request and the
// notices of its outcome (3 s each), and the notice of a refused picture (3 s). A send while one is under
// way does nothing; a sent form is emptied of its text and its pictures. Main thread only.
class ContactUsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxCharacters = 6000;
    static constexpr int noticeMs = 3000;
    static constexpr const char *emailKey = "KSContactUsView.emailLocal";

    // `funcType`: where the form was opened from, sent as the feedback's function type.
    ContactUsModel(SettingsStore &standard, std::optional<QString> funcType,
                   std::function<QString()> deviceId, DelayScheduler &scheduler, QObject *parent = nullptr);

    // Whether `email` is an address the form accepts (matched as a whole, nothing trimmed).
    static bool isValidEmail(const QString &email);

    QString email() const { return m_email; }
    QString text() const { return m_text; }
    const std::optional<QString> &funcType() const { return m_funcType; }
    QStringList uploadedImages() const { return m_images; }
    bool emailIsEmpty() const { return m_emailIsEmpty; }
    bool inputIsEmpty() const { return m_inputIsEmpty; }
    bool isSending() const { return m_sending; }
    bool feedbackSucceeded() const { return m_success; }
    bool feedbackFailed() const { return m_failed; }
    // Why the last picked picture was refused, while its notice shows.
    const std::optional<QString> &pictureRefusal() const { return m_pictureRefusal; }
    // Input that has not been sent: closing asks first. Follows the field that changed last.
    bool isModified() const { return m_modified; }
    // "n/6000" and whether the counter is at the limit.
    QString counterText() const;
    bool counterAtLimit() const { return m_characters >= maxCharacters; }

    void setEmail(const QString &email);
    // Cut after maxCharacters characters.
    void setText(const QString &text);
    void setUploadedImages(const QStringList &references) { m_images = references; }
    void send();
    // Shows `message` (a picked file that cannot be attached) for noticeMs.
    void refusePicture(const QString &message);

Q_SIGNALS:
    void changed();
    // The view moves the keyboard focus to the refused field.
    void emailFocusRequested();
    void textFocusRequested();
    // Only the text changed by the model itself (cut, or cleared after a success).
    void textReset(const QString &text);
    // The feedback reached the service: the pictures' row empties too.
    void feedbackSent();

private:
    void handleSendResult(bool success);
    void showNotice(bool success);

    SettingsStore &m_standard;
    std::optional<QString> m_funcType;
    std::function<QString()> m_deviceId;
    DelayScheduler &m_scheduler;
    QString m_email;
    QString m_text;
    qsizetype m_characters = 0;
    QStringList m_images;
    bool m_emailIsEmpty = false;
    bool m_inputIsEmpty = false;
    bool m_sending = false;
    bool m_success = false;
    bool m_failed = false;
    bool m_modified = false;
    std::optional<QString> m_pictureRefusal;
    int m_refusalGeneration = 0;
    int m_successGeneration = 0;
    int m_failedGeneration = 0;
};
