#pragma once

#include "Store/Entities/AIDataChatSession.h"
#include "Views/Sidebar/History/SideBarHistoryView.h"

#include <functional>

class ElidedLabel;

// One conversation of the history: its name and last change, its newest message (read when the row comes on
// screen) and, while the pointer is over it or it has the keyboard, the edit and delete buttons. A click
// elsewhere on the row (or Return, Space) opens the conversation. Every row but the first has a divider
// above.
class SideBarHistoryView::HistoryCellView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 66;
    static constexpr int dividerHeight = 1;
    static int heightAt(int index) { return index == 0 ? rowHeight : rowHeight + dividerHeight; }

    HistoryCellView(AIDataChatSession *session, std::function<void(UserOper)> callback, bool firstRow,
                    QWidget *parent = nullptr);

    AIDataChatSession *session() const { return m_session; }
    bool isHover() const { return m_isHover; }
    bool hasDivider() const { return !m_firstRow; }
    QString nameText() const;
    QString timeText() const;
    QString latestMsg() const;
    ClosePanel *closePanel() const { return m_panel; }
    // The row's own rectangle, below its divider.
    QRect rowRect() const;

Q_SIGNALS:
    void opened();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();
    void setHover(bool hover);
    void showPanel();

    QPointer<AIDataChatSession> m_session;
    bool m_firstRow;
    bool m_isHover = false;
    bool m_pressed = false;
    ElidedLabel *m_name;
    ElidedLabel *m_time;
    ElidedLabel *m_preview;
    ClosePanel *m_panel;
};
