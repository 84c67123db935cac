#pragma once

#include "Pages/Sidebar/SideBarHistoryView.h"

#include <functional>

class QAbstractButton;
class QGraphicsOpacityEffect;

// A history row's two buttons, edit and delete, each with its tip. They only report the choice. Fully
// transparent unless the row shows them or one of them has the keyboard.
class SideBarHistoryView::ClosePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ClosePanel(std::function<void(UserOper)> callback, QWidget *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const;
    QAbstractButton *editButton() const;
    QAbstractButton *deleteButton() const;
    bool hoverEdit() const;
    bool hoverDelete() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PanelButton;
    void restyle();

    std::function<void(UserOper)> m_callback;
    PanelButton *m_edit;
    PanelButton *m_delete;
    QGraphicsOpacityEffect *m_opacity;
    bool m_shown = false;
};
