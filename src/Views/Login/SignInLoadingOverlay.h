#pragma once

#include <QWidget>

// "Just a moment..." under the loading animation, over the sign-in sheet while a sign-in runs. A click
// anywhere on it asks to remove it.
class SignInLoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit SignInLoadingOverlay(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
