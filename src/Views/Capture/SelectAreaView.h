#pragma once

#include "Models/Capture/SelectAreaModel.h"
#include "Platform/SOScreenData.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

// The area selection over the screen under the pointer: that screen's frozen capture dimmed everywhere but
// inside the dragged rectangle, which has a 1-point outline and four 6-point corner handles, under a
// crosshair. A left drag of half a point or more draws the rectangle; its release finishes the selection.
// The window holds the keyboard and the pointer while it is open, so Esc reaches it wherever the focus
// was; closing it gives both back.
class SelectAreaView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "SelectAreaView";
    static constexpr qreal minimumDrag = 0.5;
    static constexpr qreal handleSide = 6;

    // What the selection hands on: the side bar's close prohibition and the cut-out picture.
    struct Links
    {
        std::function<void()> clearProhibition;
        std::function<void(AIDataContact *contact, const QImage &image, bool fromSideBar)> deliver;
    };

    SelectAreaView(const QList<SOScreenData> &screens, Links links);
    ~SelectAreaView() override;

    // Closes an open selection first; opens a new one for the input of `contact`.
    static SelectAreaView *showWindow(const QList<SOScreenData> &screens, AIDataContact *contact,
                                      ContentInViewType viewType, Links links);
    static SelectAreaView *findWindow();

    SelectAreaModel &model() { return *m_model; }
    // Whether the keyboard and the pointer are held (both grabs took).
    bool holdsInput() const { return m_holdsInput; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void holdInput();

    QList<SOScreenData> m_screens;
    std::unique_ptr<SelectAreaModel> m_model;
    QTimer *m_grabRetry;
    int m_grabAttempts = 0;
    bool m_holdsInput = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
};
