#pragma once

#include "Store/Values/AvatarObj.h"

#include <QAbstractButton>

class AvatarView;
class LoadingView;
class NamedImageLabel;
class QLabel;

// The bot editor's avatar: the avatar in a 104-point circle with a 4-point ring, "Change\nAvatar" over the
// placeholder, the spinner while a photo uploads, and the edit mark at the bottom right. A click anywhere
// on it is the button's click.
class BotAvatarBlock : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int side = 104;

    explicit BotAvatarBlock(QWidget *parent = nullptr);

    void display(const AvatarObj &avatar, bool changeLabel, bool uploading);
    QLabel *changeLabel() const { return m_label; }
    LoadingView *spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AvatarView *m_avatar;
    QWidget *m_ring;
    QLabel *m_label;
    LoadingView *m_spinner;
    NamedImageLabel *m_edit;
    QString m_shown;
};
