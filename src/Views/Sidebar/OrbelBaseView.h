#pragma once

#include "Views/Sidebar/OrbelBarView.h"

#include <QPointer>
#include <QWidget>

class OrbelBaseModel;

// The root of the side-bar panel: nothing without a default user or while the side-bar switch is off;
// else the "mac-stroke-light" fill, and over it the side bar proper for the newest default user's first
// group chat (made anew whenever the user, the group or the switch changes). Its corners follow the side
// bar's manager and its size stays between the manager's normal and largest sizes.
class OrbelBaseView : public QWidget
{
    Q_OBJECT
public:
    OrbelBaseView(const OrbelBarView::Environment &environment, QWidget *parent = nullptr);
    ~OrbelBaseView() override;

    OrbelBaseModel &model() const { return *m_model; }
    // The side bar proper, or null.
    OrbelBarView *barView() const { return m_barView; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void followSizes();
    QPainterPath outline() const;

    OrbelBarView::Environment m_environment;
    OrbelBaseModel *m_model;
    QPointer<OrbelBarView> m_barView;
};
