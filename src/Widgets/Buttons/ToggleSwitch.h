#pragma once

#include <QAbstractButton>

// A small on/off switch: a rounded track (the on-colour, "mac-main-default" unless set, when on;
// the see-through "mac-stroke-2" when off) with a round knob. Checkable; Tab reaches it and Space turns it; a
// click leaves the keyboard focus where it was.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The named colour of the track when on.
    QString onColor() const { return m_onColor; }
    void setOnColor(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_onColor = QStringLiteral("mac-main-default");
};
