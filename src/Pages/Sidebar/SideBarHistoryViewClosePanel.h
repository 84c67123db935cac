#pragma once

#include "Pages/Sidebar/SideBarHistoryView.h"

#include <functional>

class QGraphicsOpacityEffect;
class QPushButton;

// A history row's two buttons, edit and delete, each with its tip. They only report the choice. Fully
// transparent unless the row shows them or one of them has the keyboard.
class SideBarHistoryView::ClosePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ClosePanel(std::function<void(UserOper)> callback, QWidget *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const;
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    bool hoverEdit() const { return m_hoverEdit; }
    bool hoverDelete() const { return m_hoverDelete; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();

    std::function<void(UserOper)> m_callback;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QGraphicsOpacityEffect *m_opacity;
    bool m_shown = false;
    bool m_hoverEdit = false;
    bool m_hoverDelete = false;
};
