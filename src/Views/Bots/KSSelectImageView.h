#pragma once

#include "Views/Bots/AvatarSheet.h"

class QAbstractButton;

// The avatar source picker, 360 × 260: "Choose photo" (0) and "System avatar" (1). A tile reports its
// number and leaves the sheet open (closing after a choice is the host's); the close button only asks to
// close and reports nothing.
class KSSelectImageView : public AvatarSheet
{
    Q_OBJECT
public:
    explicit KSSelectImageView(QWidget *parent = nullptr);

    QAbstractButton *tile(int choice) const;

Q_SIGNALS:
    void choiceReported(int choice);

private:
    QAbstractButton *m_photo;
    QAbstractButton *m_system;
};
