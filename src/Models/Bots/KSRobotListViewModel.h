#pragma once

#include "Store/Entities/AIDataChatPeople.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class GlobalStatus;
class KeyCombo;

// The decisions of the group-chat bot list: which of the group's bots it offers and in which order, its
// height, the highlighted bot, the keys, and the choice, which goes to GlobalStatus. The host binds
// `searchKey` and `showListView` (the list writes false to close itself) and hands in its editor, whose
// caret Left and Right move. Main thread.
class KSRobotListViewModel : public QObject
{
    Q_OBJECT
public:
    enum class RobotListType { atRobot, defaultRobot };
    enum class Key { returnKey, leftArrow, rightArrow, downArrow, upArrow };

    // The host's message editor, as far as the list uses it.
    class Editor
    {
    public:
        virtual ~Editor() = default;
        // Whether the editor has its text view (none: Left and Right do nothing).
        virtual bool hasTextView() const = 0;
        virtual int selectionStart() const = 0;
        virtual int textLength() const = 0;
        virtual void setEmptySelection(int location) = 0;
    };

    static constexpr int maxShowLine = 5;
    static constexpr int rowHeight = 30;
    static constexpr int listInset = 4;
    // The identifier of the rows' signature tips.
    static inline const QString rowTipId = QStringLiteral("input_robot_Des");

    KSRobotListViewModel(RobotListType listType, const QList<AIDataChatPeople *> &peoples,
                         GlobalStatus &status, QObject *parent = nullptr);

    RobotListType listType() const { return m_listType; }

    QString searchKey() const { return m_searchKey; }
    // The host's search text; a change re-highlights and closes the list when nothing is left.
    void setSearchKey(const QString &key);
    bool showListView() const { return m_showListView; }
    void setShowListView(bool show);
    // Not owned; null when the host has no editor.
    void setEditor(Editor *editor) { m_editor = editor; }

    AIDataChatPeople *selectedRobot() const { return m_selectedRobot; }
    QString selectedId() const { return m_selectedId; }

    // The offered bots, in order: built afresh on every call.
    QList<AIDataChatPeople *> filteredRobots() const;
    // The bots of `peoples` that a list offers (neither role-play nor chat-AI bots) whose upper-cased name
    // contains the upper-cased key (every one for an empty key), in their order. Also the chat input's
    // mention candidates.
    static QList<AIDataChatPeople *> filteredRobots(const QList<AIDataChatPeople *> &peoples,
                                                    const QString &searchKey);
    // Stable: GPT-3.5 bots first in their given order, then bots by local id as text, then bots without one.
    static QList<AIDataChatPeople *> sortRobots(QList<AIDataChatPeople *> robots);
    QList<AIDataChatPeople *> candidates() const { return sortRobots(filteredRobots()); }
    static int listHeight(int candidateCount);
    int listHeight() const { return listHeight(int(candidates().size())); }
    // The highlighted bot's position among the candidates; none when it is not one of them.
    std::optional<int> selectedIndex() const;

    // The editor's key codes and the list's own shortcuts (Return, keypad Enter, the four arrows); modifiers
    // do not count.
    static std::optional<Key> keyForCode(quint32 code);
    static std::optional<Key> keyForShortcut(QKeyCombination shortcut);

    // When the list is shown: the default bot in the default-bot list, else the first candidate.
    void selectInitialRobot();
    void handleKey(Key key);
    // A key the editor took for its host; ignored while the list is hidden and for other keys.
    void handleEditorKey(const KeyCombo &combo);
    void chooseRobot(AIDataChatPeople *robot);
    // Closes the signature tip, then chooses the bot on the next turn.
    void rowClicked(AIDataChatPeople *robot);
    void rowHovered(AIDataChatPeople *robot);

Q_SIGNALS:
    void showListViewChanged(bool show);
    void searchKeyChanged();
    void selectedIdChanged();
    // The highlighted bot changed (also to the same id through another record).
    void selectedRobotChanged();

private:
    void select(AIDataChatPeople *robot);
    void previousRobot();
    void nextRobot();
    void moveCaret(int step);

    RobotListType m_listType;
    QList<QPointer<AIDataChatPeople>> m_peoples;
    GlobalStatus &m_status;
    QString m_searchKey;
    bool m_showListView = true;
    Editor *m_editor = nullptr;
    QPointer<AIDataChatPeople> m_selectedRobot;
    QString m_selectedId;
};
