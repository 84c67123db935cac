#pragma once

#include <QListView>

class FastSmartSearchManage;
class QuickActionDelegate;
class QuickActionListModel;

// The quick-action list, 233 high: rows of the model painted by QuickActionDelegate. It scrolls the selection
// into view (to the bottom for the last prompt row, the first match row and the Ask row; else by the least
// movement). A row lights under the pointer only when the pointer enters it, not while the wheel turns nor
// for 0.25 s after the selection or the typed text changed, so rows passing under a resting pointer stay
// dark. A click selects the row and reports it.
class QuickActionListView : public QListView
{
    Q_OBJECT
public:
    static constexpr int hoverPauseMs = 250;

    QuickActionListView(QuickActionListModel &model, FastSmartSearchManage &manager,
                        QWidget *parent = nullptr);

    // The row lit by the pointer (-1: none).
    int hoverRow() const;

Q_SIGNALS:
    // An action row was clicked (and is now the selection).
    void rowClicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void pointerAt(int row);
    void setHover(int row);
    void pauseHover();
    void followSelection();

    QuickActionListModel &m_model;
    FastSmartSearchManage &m_manager;
    QuickActionDelegate *m_delegate;
    int m_pointerRow = -1;
    bool m_hoverWait = false;
};
