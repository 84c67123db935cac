#pragma once

#include "Widgets/Modifiers/RoundedCorners.h"

#include <QObject>

class QWidget;

// Clips a widget to RoundedCorners with the given radii, following the widget's size.
class CornerRadiusStyle : public QObject
{
    Q_OBJECT
public:
    // Owned by the widget.
    static CornerRadiusStyle *apply(QWidget *widget, RoundedCorners::Corners corners);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CornerRadiusStyle(QWidget *widget, RoundedCorners::Corners corners);
    void clip();

    QWidget *m_widget;
    RoundedCorners m_shape;
};
