#pragma once

#include "Models/Bots/KSProfilePopverViewModel.h"

#include <QWidget>

class AvatarView;
class ContentButton;
class KSLoginErrorView;
class LoadingView;
class NamedImageLabel;
class QLabel;
class QScrollArea;

// A bot's profile card, 566 points wide: a coloured header with the avatar, the name, the edit button (one
// of the user's persona bots, when the host can edit) and "Chat Now" or "Add Bot"; the signature; for a
// persona bot the prompt it was made with and a copy button. A host embeds it in a pane (not closable: a
// 35-point space instead of the close button) or shows it in a sheet, popover or dialog (closable: it
// hears showViewChanged(false) and takes the card away). Escape closes a closable card.
class KSProfilePopverView : public QWidget
{
    Q_OBJECT
public:
    KSProfilePopverView(AIDataChatPeople *people, AIUser *user, KSProfilePopverViewModel::Host host,
                        KSProfilePopverViewModel::Environment environment = {}, QWidget *parent = nullptr);

    static constexpr int cardWidth = 566;
    static constexpr int headerHeight = 88;
    static constexpr int avatarSide = 104;

    KSProfilePopverViewModel *model() const { return m_model; }
    ContentButton *closeButton() const { return m_close; }
    QWidget *closeSpace() const { return m_closeSpace; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *signatureLabel() const { return m_signature; }
    QWidget *signatureSpace() const { return m_signatureSpace; }
    QWidget *promptSection() const { return m_promptSection; }
    QLabel *promptLabel() const { return m_prompt; }
    ContentButton *editButton() const { return m_edit; }
    ContentButton *mainButton() const { return m_main; }
    QLabel *mainText() const { return m_mainText; }
    ContentButton *copyButton() const { return m_copy; }
    QLabel *toast() const { return m_toast; }
    KSLoginErrorView *errorView() const { return m_error; }
    LoadingView *loadingView() const { return m_loading; }

Q_SIGNALS:
    // The card asks its host to take it away (a closable card's close, edit or "Chat Now").
    void showViewChanged(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void placeOverlays();

    KSProfilePopverViewModel *m_model;
    QWidget *m_content;
    ContentButton *m_close = nullptr;
    QWidget *m_closeSpace = nullptr;
    QWidget *m_avatarHolder;
    AvatarView *m_avatar;
    QLabel *m_name;
    ContentButton *m_edit;
    ContentButton *m_main;
    QLabel *m_mainText;
    LoadingView *m_loading;
    QLabel *m_signature;
    QWidget *m_signatureSpace;
    QWidget *m_promptSection;
    ContentButton *m_copy;
    QLabel *m_toast;
    QLabel *m_prompt;
    QScrollArea *m_promptScroll;
    KSLoginErrorView *m_error;
    bool m_appeared = false;
};
