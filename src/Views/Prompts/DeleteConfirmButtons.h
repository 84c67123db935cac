#pragma once

#include <QWidget>

class QPushButton;

// The button row of a prompt's delete confirmation: "Cancel" outlined and "Delete" in the error colour,
// 8 points apart, their text a point smaller in Chinese.
class DeleteConfirmButtons : public QWidget
{
    Q_OBJECT
public:
    explicit DeleteConfirmButtons(QWidget *parent = nullptr);

Q_SIGNALS:
    void cancelled();
    void confirmed();
};
