#pragma once

#include <QDialog>

// The sheet of an invitation whose friend has not signed in yet: "Your invitation is pending". 290 points
// wide; its close button or Esc closes it.
class InvitePendingView : public QDialog
{
    Q_OBJECT
public:
    explicit InvitePendingView(QWidget *parent);
};
