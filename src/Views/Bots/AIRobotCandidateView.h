#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class AIDataChatPeople;
class AIRobotCandidateViewModel;
class CandidateItems;
class ManagedObjectContext;
class QLabel;
class QListView;
class QModelIndex;
class QStackedLayout;
class QVBoxLayout;

// The bots tab's Discover page: the title bar, the category chips and the grid of the service's directory,
// asked again each time the page shows; loading, error ("Try Again") and no-match views. A card opens the
// bot's profile card in a sheet over the page's window, and the profile's edit opens the bot editor in a
// second sheet. Both come from the factories the shell sets; until the profile's is set a card opens
// nothing.
class AIRobotCandidateView : public QWidget
{
    Q_OBJECT
public:
    // What a profile card may ask of the page: to be closed, and to open the editor for a bot.
    struct ProfileActions
    {
        std::function<void()> close;
        std::function<void(AIDataChatPeople *bot)> edit;
    };
    // Makes the profile card for the card's temporary bot (not saved: the card adds it, or the page drops
    // it when the sheet goes).
    using ProfileCardFactory = std::function<QWidget *(AIDataChatPeople *bot, const ProfileActions &actions)>;
    // Makes the editor for `bot`; it calls `close` when done (also after a save).
    using EditorFactory = std::function<QWidget *(AIDataChatPeople *bot, const std::function<void()> &close)>;

    // Temporary bots are made in contexts of their own on the store of `viewContext`, never saved.
    explicit AIRobotCandidateView(ManagedObjectContext *viewContext, QWidget *parent = nullptr);

    void setProfileCardFactory(ProfileCardFactory factory);
    void setEditorFactory(EditorFactory factory);

    AIRobotCandidateViewModel *model() const { return m_model; }
    QListView *grid() const { return m_grid; }
    QDialog *profileSheet() const { return m_profileSheet; }
    QDialog *editorSheet() const { return m_editorSheet; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildReady();
    void refresh();
    void rebuildChips();
    void fitGrid();
    void openCard(const QModelIndex &index);
    void openProfile(AIDataChatPeople *bot);
    void openEditor(AIDataChatPeople *bot);
    QDialog *sheet(QWidget *content, const QString &name);
    void sheetGone();

    AIRobotCandidateViewModel *m_model;
    CandidateItems *m_items;
    QStackedLayout *m_states;
    QWidget *m_loading;
    QWidget *m_error;
    QWidget *m_ready;
    QWidget *m_chips = nullptr;
    QVBoxLayout *m_chipRow;
    QListView *m_grid;
    QWidget *m_emptyResult;
    ProfileCardFactory m_profileFactory;
    EditorFactory m_editorFactory;
    QPointer<QDialog> m_profileSheet;
    QPointer<QDialog> m_editorSheet;
};
