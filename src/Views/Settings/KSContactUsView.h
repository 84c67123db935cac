#pragma once

#include <QWidget>

#include <optional>

class CloseButtonProxy;
class ContactUsModel;
class FeedbackImagesModel;
class KSContactUploadImageView;
class ModalViewContainer;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "Contact Us" form: the e-mail (the last accepted one filled in), the feedback text with its counter,
// up to five pictures, "Send", and the notices of the outcome and of a refused picture at the bottom. Closing with unsent input asks first. There is at
// most one form window; opening it again brings that one forward with its input.
class KSContactUsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "KSContactUsView";
    static constexpr int contentWidth = 676;
    static constexpr int contentHeight = 507;

    // `funcType`: where it was opened from ("more menu", "about", "tray menu"), sent with the feedback.
    // Needs SettingsEnvironment.
    static void show(const std::optional<QString> &funcType);
    static QWidget *existingWindow();

    KSContactUsView(ContactUsModel &model, CloseButtonProxy &proxy, QWidget *parent = nullptr);

    ContactUsModel &model() const { return m_model; }
    QLineEdit *emailEditor() const { return m_email; }
    QPlainTextEdit *textEditor() const { return m_text; }
    QPushButton *sendButton() const { return m_send; }
    QLabel *emailWarning() const { return m_emailWarning; }
    QLabel *textWarning() const { return m_textWarning; }
    QLabel *counter() const { return m_counter; }
    QWidget *successNotice() const { return m_success; }
    QWidget *failureNotice() const { return m_failure; }
    QWidget *refusalNotice() const { return m_refusal; }
    ModalViewContainer *closePrompt() const { return m_closePrompt; }
    KSContactUploadImageView *attachments() const { return m_attachments; }

private:
    void refresh();
    void closeRequested(QWidget *window);

    ContactUsModel &m_model;
    QLineEdit *m_email;
    QPlainTextEdit *m_text;
    QWidget *m_emailBox;
    QWidget *m_textBox;
    QLabel *m_emailWarning;
    QLabel *m_textWarning;
    QLabel *m_counter;
    QPushButton *m_send;
    QWidget *m_success;
    QWidget *m_failure;
    QWidget *m_refusal;
    ModalViewContainer *m_closePrompt;
    FeedbackImagesModel *m_images;
    KSContactUploadImageView *m_attachments;
};
