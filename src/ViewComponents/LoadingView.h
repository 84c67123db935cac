#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// A spinner: the named image stretched to `size`, turning one full turn a second, evenly and for as long as
// it is shown, from the moment it shows.
class LoadingView : public QWidget
{
    Q_OBJECT
public:
    LoadingView(const QString &icon, QSize size, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    // Degrees turned, 0 to 360.
    qreal angle() const { return m_angle; }
    QSize sizeHint() const override { return m_size; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QSize m_size;
    QPixmap m_image; // the icon at m_size for the last device pixel ratio
    bool m_loading = false;
    qreal m_angle = 0;
    QVariantAnimation *m_turn;
};
