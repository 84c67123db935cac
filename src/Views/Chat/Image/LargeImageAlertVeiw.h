#pragma once

#include <QWidget>

class QPushButton;

// The "Image restrictions" card: why an image was refused, with "OK" and a close button. Both only ask to
// close it (closeRequested); the image was never attached, so nothing else changes.
class LargeImageAlertVeiw : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 342;

    explicit LargeImageAlertVeiw(QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_ok;
    QPushButton *m_close;
};
