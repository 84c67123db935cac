#pragma once

#include <QStackedWidget>

// The settings window's page area: one layer per page opened so far. A click that no control takes posts
// "SettingTapActionNotificationName" (a page ends what it was recording).
class SettingsPageArea : public QStackedWidget
{
    Q_OBJECT
public:
    using QStackedWidget::QStackedWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
