#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The sign-in's error card, 340 x 200: a warning sign and the message, and a close button that asks the owner
// to hide it (the owner keeps the message).
class KSLoginErrorView : public QWidget
{
    Q_OBJECT
public:
    explicit KSLoginErrorView(QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QLabel *messageLabel() const { return m_message; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_message;
    QPushButton *m_close;
};
