#pragma once

#include "Views/Sidebar/History/SideBarHistoryView.h"

#include <functional>

class QAbstractButton;

// A history row's two buttons, edit and delete, each with its tip. They only report the choice. They are
// drawn only while the row shows them or one of them has the keyboard; otherwise they are fully transparent
// but keep their place. (No opacity effect: nested in the chat pane's clipped sheet, Qt would not draw it.)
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
    bool m_shown = false;
};
