#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AIDataChatSession;
class AIDataContact;
class ChatActions;
class ImageQuickActionButton;
class InputUploadThumbnail;
class QPushButton;

// The image attached to a chat input, shown above its text: the thumbnail with a remove button, the
// upload's spinner or a retry button while the image has no id, and two quick actions that send the
// image at once. Everything shown follows the contact's stored fields, so both inputs of a contact show
// the same attachment.
class InputUploadImage : public QWidget
{
    Q_OBJECT
public:
    InputUploadImage(AIDataChatSession *session, AIDataContact *contact, ChatActions *chatActions,
                     QWidget *parent = nullptr);

    // Whether a chat input shows this view for the contact: it has a file, an id or an upload.
    static bool shouldShow(const AIDataContact *contact);

    // Drops the file, the stored fields and any upload, and saves.
    void removeAttachedImage();
    // Sends the image with the translated title as text to the contact's answering bot, then removes
    // it. Without an uploaded image, or without a bot, nothing is sent and the image stays.
    void sendImageQuickAction(const char *titleKey, std::optional<bool> forceOcr);

    InputUploadThumbnail *thumbnail() const { return m_box; }
    QPushButton *removeButton() const { return m_remove; }
    ImageQuickActionButton *extractTextButton() const { return m_extract; }
    ImageQuickActionButton *describeButton() const { return m_describe; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void loadThumbnail();
    void placeRemoveButton();

    QPointer<AIDataChatSession> m_session;
    QPointer<AIDataContact> m_contact;
    QPointer<ChatActions> m_actions;
    InputUploadThumbnail *m_box;
    QPushButton *m_remove;
    ImageQuickActionButton *m_extract;
    ImageQuickActionButton *m_describe;
    // The image-cache key of what the thumbnail shows or is being made.
    QString m_thumbnailKey;
};
