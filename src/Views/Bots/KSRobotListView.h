#pragma once

#include "Store/Values/PeopleObj.h"
#include "Models/Bots/KSRobotListViewModel.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

class GlobalStatus;
class KSPopViewModeifer;
class KSRobotListItems;
struct KSParameter;
class QListView;
class AICustomTextEditorController;
class ControllerCaret;

// The small list of a group chat's model bots: the chat input shows it for a mention (`atRobot`), the
// chat header to choose the default answering bot (`defaultRobot`). Its decisions live in model(); the
// host binds the search key and the visibility there and hands in its editor's controller. Fits in any
// container; 142 points wide, as high as listHeight().
class KSRobotListView : public QWidget
{
    Q_OBJECT
public:
    using RobotListType = KSRobotListViewModel::RobotListType;
    class PeopleSignature;

    KSRobotListView(RobotListType listType, const QList<AIDataChatPeople *> &peoples, GlobalStatus &status,
                    QWidget *parent = nullptr);
    ~KSRobotListView() override;

    KSRobotListViewModel *model() const { return m_model; }
    // The host's editor: while the list is shown, the keys it takes for its host reach the list, and Left
    // and Right move its caret. Null for none.
    void setController(AICustomTextEditorController *controller);

    // The row icon of a kind of bot; none for kinds that are never listed.
    static std::optional<QString> modelIconName(PeopleObj::ChatbotType type);
    // The mention card's border: 1 point in the dark look, else 0.
    static int cardBorderWidth();

    // Where a row's signature tip stands: to the right of the row, top-aligned, 6 points away.
    static KSParameter rowTipParameters();

    QListView *listView() const { return m_list; }
    // An invisible widget over the row under the pointer, where the row's signature tip is anchored.
    QWidget *rowTipAnchor() const { return m_tipAnchor; }
    KSPopViewModeifer *rowTip() const { return m_rowTip; }

public Q_SLOTS:
    // The key combinations the host's editor publishes for its owner.
    void handleEditorKey(const KeyCombo &combo);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadRows();
    void followHighlight();
    void setTipRow(const QModelIndex &index);

    KSRobotListViewModel *m_model;
    KSRobotListItems *m_items;
    QListView *m_list;
    QWidget *m_tipAnchor;
    KSPopViewModeifer *m_rowTip;
    QPointer<AIDataChatPeople> m_tipPeople;
    int m_hoverRow = -1;
    QPointF m_lastPointer;
    std::unique_ptr<ControllerCaret> m_caret;
    QPointer<AICustomTextEditorController> m_controller;
};
