#pragma once

#include "Models/Invite/InviteBanner.h"

#include <QWidget>

class QPushButton;

// The side bar's invitation banner: a 38-point row on a soft gradient with the gift over its corner, the
// text and a close button; 58 points high with 20 points each side.
class OrbelBarInviteHeader : public QWidget
{
    Q_OBJECT
public:
    OrbelBarInviteHeader(UserDefaultHelper &defaults, std::function<void()> showInviteWindow,
                         std::function<void()> hide, QWidget *parent = nullptr);

    QPushButton *openButton() const { return m_open; }
    QPushButton *closeButton() const { return m_close; }

private:
    InviteBanner m_banner;
    QPushButton *m_open;
    QPushButton *m_close;
};
