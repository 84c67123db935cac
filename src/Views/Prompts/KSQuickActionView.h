#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>

class AIPrompt;
class AIUser;
class ContentButton;
class DelayScheduler;
class KSPromptCard;
class KSQuickActionViewModel;
class PersistenceController;
class QMimeData;
class QGridLayout;
class QuickCommandModel;

// The settings window's Prompts page: the note that presets cannot be changed, the prompts as cards in
// two columns (262 and the rest, 16 apart) and the "New Prompt" tile. Dragging a card moves its prompt at
// once; the order is saved at the drop and sent when the page is left. While a drag runs the formatting
// card and the tile are invisible and keep their places. Holds the page's one override cursor.
class KSQuickActionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int hoverDelayMs = 100;

    KSQuickActionView(PersistenceController &store, AIUser *user, QuickCommandModel &commands,
                      DelayScheduler &scheduler, QWidget *parent = nullptr);
    ~KSQuickActionView() override;

    KSQuickActionViewModel &model() const { return *m_model; }
    QList<KSPromptCard *> cards() const;
    ContentButton *newPromptTile() const { return m_tile; }
    // The open info sheet, or null.
    QDialog *infoSheet() const { return m_info; }

    // The cards' steps.
    void openInfo(AIPrompt *prompt, bool readOnly);
    void scheduleHover(KSPromptCard *card);
    void raiseSettingsWindow();
    // One override cursor for the page, changed in place and given back once.
    void showCursor(Qt::CursorShape shape);
    void releaseCursor();
    bool holdsCursor() const { return m_cursorHeld; }
    // Drags the card's prompt; returns when the drag ends. Cancelled, the order goes back.
    void runDrag(KSPromptCard *card);
    // The start of a card's drag: the payload it carries (the prompt's object URI), kept to know the drag.
    QMimeData *beginDrag(KSPromptCard *card);
    // Only the payload of this page's own running drag is taken: a drag from another program is not.
    bool isOwnDrag(const QMimeData *payload) const;
    // The end of a drag: a drop on a card, or none (cancelled).
    void dropped(const QString &objectUri);
    void dragEnded(Qt::DropAction action);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void relayout();
    void followDrag();

    KSQuickActionViewModel *m_model;
    QuickCommandModel &m_commands;
    DelayScheduler &m_scheduler;
    PersistenceController &m_store;
    QWidget *m_grid;
    QGridLayout *m_layout;
    ContentButton *m_tile;
    QHash<AIPrompt *, KSPromptCard *> m_cards;
    QPointer<QDialog> m_info;
    QPointer<QMimeData> m_dragData;
    bool m_cursorHeld = false;
    bool m_appeared = false;
};
