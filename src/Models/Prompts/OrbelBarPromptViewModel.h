#pragma once

#include "App/GlobalStatus.h"
#include "Core/Prompts/OrbelBarPromptData.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Foundation/DelayScheduler.h"
#include "Models/Bots/KSRobotListViewModel.h"
#include "Models/Prompts/PromptSearch.h"
#include "Models/QuickAsk/LanguageListState.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AIPrompt;
class AIUser;
class KeyCombo;
class LiveFetch;

// The decisions of the prompt picker: the user's chat and ask prompts that match the host's search, the
// highlighted prompt and the snapshot the arrow keys step in, the keys (from the host's editor or the
// picker's own shortcuts), running a prompt, the translate prompt's language list and who has the keys,
// the rows' hover, colours and pins, and the settings button. The host binds `searchKey` and `showView`
// (the picker writes false to close itself) and hears the shared OrbelBarPromptData. Delays go through the
// scheduler. Main thread.
class OrbelBarPromptViewModel : public QObject
{
    Q_OBJECT
public:
    enum class Key { down, left, right, up, returnKey };
    // The host's editor, as far as the picker uses it (Left and Right move its caret).
    using Editor = KSRobotListViewModel::Editor;

    static constexpr int maxShowLine = 6;
    static constexpr int rowHeight = 34;
    static constexpr int width = 210;
    static constexpr int firstHighlightDelayMs = 250;
    static constexpr int settingsDelayMs = 250;
    static constexpr int keysBackDelayMs = 100;
    static constexpr int hoverOutDelayMs = 100;
    static inline const QString translateKey = QStringLiteral("translate");
    static inline const QString languageListId = QStringLiteral("prompt_languageList");

    // Opens the settings window at a page; registered by the settings window. Without one the picker has
    // no settings button.
    static std::function<void(GlobalStatus::SettingsPage page)> &settingsWindow();

    // `user` null: no prompts (the picker closes once shown). `searchKey` is the host's search at the start.
    OrbelBarPromptViewModel(AIUser *user, OrbelBarPromptData &data, const QString &searchKey = {},
                            DelayScheduler &scheduler = DelayScheduler::mainQueue(),
                            QObject *parent = nullptr);
    ~OrbelBarPromptViewModel() override;

    OrbelBarPromptData &data() const { return *m_data; }
    LanguageListState &languageListState() { return m_languageListState; }
    // Not owned; null when the host has no editor.
    void setEditor(Editor *editor) { m_editor = editor; }

    QString searchKey() const { return m_searchKey; }
    // A change takes a new snapshot and highlights the first visible prompt.
    void setSearchKey(const QString &key);
    bool showView() const { return m_showView; }
    // Turning false drops the highlight (which closes the language list).
    void setShowView(bool show);

    // The fetched prompts that match the search, in fetch order; worked out afresh at each call.
    QList<AIPrompt *> visiblePrompts() const;
    static int listHeight(int visibleCount);
    int listHeight() const { return listHeight(int(visiblePrompts().size())); }

    AIPrompt *selectPrompt() const { return m_selectPrompt; }
    void setSelectPrompt(AIPrompt *prompt);
    void selectFirstPrompt();
    // The prompt before (after) the highlight in the snapshot, wrapping, found by uniqueId; none when the
    // highlight is none or not in the snapshot.
    AIPrompt *previousPrompt() const;
    AIPrompt *nextPrompt() const;

    bool isShowLanguageList() const { return m_isShowLanguageList; }
    // The language list's popover says whether it shows; dismissed with translate highlighted, the picker
    // closes too.
    void setIsShowLanguageList(bool show);
    // The translate-into language under the host's key; `Auto` when absent or unknown.
    LanguageCode storageLanguageCode() const;
    void setStorageLanguageCode(LanguageCode code);

    // The picker is shown: the snapshot, then (when the host asks for it) the first highlight 0.25 s later.
    void shown();
    void handleKey(Key key);
    // A key combination the host's editor took; only while shown and only without modifiers.
    void handleEditorKey(const KeyCombo &combo);
    // One of the picker's own shortcuts; Enter counts as Return.
    void handleShortcut(QKeyCombination shortcut);
    static std::optional<Key> keyForCode(quint32 code);
    void runSelectedPrompt();
    void openPromptSettings();
    bool hasSettingsButton() const { return bool(settingsWindow()); }
    // The pointer entered the picker: the keys come back from the language list 0.1 s later.
    void pointerEntered();

    // Rows.
    void rowEntered(AIPrompt *prompt);
    void rowLeft(AIPrompt *prompt);
    // A click chooses the prompt; the host decides what follows.
    void rowClicked(AIPrompt *prompt);
    // Pins the prompt to the text toolbar or unpins it, and saves; a failed save is logged by the store and
    // the prompt keeps its stored value.
    void setPinned(AIPrompt *prompt, bool pinned);
    // The row's background colour name; empty for none.
    static QString rowBackground(bool isSelected, bool isTranslate, bool languagesHaveKeys);
    QString rowBackground(const AIPrompt *prompt) const;
    // The image of the row's pin button; none when the row has none.
    static std::optional<QString> pinImage(bool isSetPin, bool pinned, bool isSelected);
    std::optional<QString> pinImage(const AIPrompt *prompt) const;
    static bool isTranslate(const AIPrompt *prompt);

Q_SIGNALS:
    void showViewChanged(bool show);
    // The rows changed (a fetch or a search), or a row's record changed.
    void visiblePromptsChanged();
    void rowsChanged();
    void selectPromptChanged();
    void isShowLanguageListChanged(bool show);
    // Bring the highlighted row into view with the least movement.
    void scrollRequested();

private:
    void fetchChanged();
    void takeSnapshot(const QList<AIPrompt *> &visible);
    void closePicker();
    // No visible prompt while shown closes the picker.
    void closeWhenEmpty();
    void moveCaret(int step);
    AIPrompt *stepped(int step) const;

    QPointer<OrbelBarPromptData> m_data;
    DelayScheduler &m_scheduler;
    LiveFetch *m_fetch = nullptr;
    PromptSearch m_search;
    LanguageListState m_languageListState;
    Editor *m_editor = nullptr;
    QString m_searchKey;
    bool m_showView = true;
    bool m_isShowLanguageList = false;
    QPointer<AIPrompt> m_selectPrompt;
    QPointer<AIPrompt> m_hoverPrompt;
    // The snapshot the arrow keys step in.
    QList<QPointer<AIPrompt>> m_filterPrompts;
};
