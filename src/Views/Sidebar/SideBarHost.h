#pragma once

#include <QWidget>

class OrbelManager;
class QVBoxLayout;

// The side-bar panel's content: holds the side bar's views over a fill whose left and right corners follow
// the side-bar manager's corners (square where the panel touches its screen's edge).
class SideBarHost : public QWidget
{
    Q_OBJECT
public:
    // `exactShape`: no compositor draws translucency, so shape() follows the rounded outline.
    SideBarHost(OrbelManager &manager, bool exactShape, QWidget *parent = nullptr);

    // Puts the side bar's root view into the host (replacing one put in before).
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // The outline of the fill, in the host's coordinates.
    QPainterPath outline() const;
    // Where the window shows: the outline without a compositor, else the whole host.
    QRegion shape() const;

Q_SIGNALS:
    void shapeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OrbelManager &m_manager;
    bool m_exactShape;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};
