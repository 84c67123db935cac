#pragma once

#include "Views/Sidebar/PinButton.h"

#include <QRegion>
#include <QWidget>

class KSHoverMessgaeViewModeifer;
class PinViewModel;
class QVariantAnimation;

// The pin as the model says: in its own window over the bar's top edge (`overhang`), where pinning lifts
// the doubled, tilted pin to the middle over D seconds and then springs it 22 points down into the edge;
// or inside the top bar, at rest size, "i2" with "i3" while pinned. A press toggles the pin; the tip
// "Pin sidebar" shows below it while the bar is free.
class PinView : public QWidget
{
    Q_OBJECT
public:
    PinView(PinViewModel &model, bool overhang, QWidget *parent = nullptr);

    PinButton *button() const { return m_button; }
    KSHoverMessgaeViewModeifer *tip() const { return m_tip; }
    // Where the window takes clicks: the button alone.
    QRegion shape() const;

Q_SIGNALS:
    void shapeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void place();

    PinViewModel &m_model;
    bool m_overhang;
    PinButton *m_button;
    KSHoverMessgaeViewModeifer *m_tip;
    QVariantAnimation *m_lift = nullptr;
    QVariantAnimation *m_press = nullptr;
};
