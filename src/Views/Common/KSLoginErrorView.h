#pragma once

#include <QWidget>

class QLabel;
class ContentButton;

// The error card shown over a sheet when something failed: a warning sign, the message (wrapped and
// centred) and a close button, 340 × 200. Closing only asks the owner to lower its flag; the owner keeps
// the text.
class KSLoginErrorView : public QWidget
{
    Q_OBJECT
public:
    explicit KSLoginErrorView(QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;
    QLabel *messageLabel() const { return m_message; }
    ContentButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_message;
    ContentButton *m_close;
};
