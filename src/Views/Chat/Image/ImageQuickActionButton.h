#pragma once

#include <QAbstractButton>

// A quick action under an attached image: its title and a small arrow on a rounded "mac-bg-3" pill, 24
// points high; the whole pill takes clicks.
class ImageQuickActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImageQuickActionButton(const QString &title, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
