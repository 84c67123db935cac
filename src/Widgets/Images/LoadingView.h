#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// A spinner: the named image stretched to `size`, turning one full turn a second, evenly and for as long as
// it is shown, from the moment it shows (or `startDelay` ms later; until then it stands still).
class LoadingView : public QWidget
{
    Q_OBJECT
public:
    LoadingView(const QString &icon, QSize size, QWidget *parent = nullptr);

    void setStartDelay(int ms) { m_startDelay = ms; }

    bool isLoading() const { return m_loading; }
    // Degrees turned, 0 to 360.
    qreal angle() const { return m_angle; }
    QSize sizeHint() const override { return m_size; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startTurning();

    QString m_icon;
    QSize m_size;
    QPixmap m_image; // the icon at m_size for the last device pixel ratio
    bool m_loading = false;
    qreal m_angle = 0;
    int m_startDelay = 0;
    QVariantAnimation *m_turn;
    // The start delay runs on the animation clock, like the turn. (Qt times a pause animation running alone
    // with a plain timer, so this is a still variant animation.)
    QVariantAnimation *m_delay;
};
