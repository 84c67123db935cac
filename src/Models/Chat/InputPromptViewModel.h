#pragma once

#include "Foundation/Keys/KeyCombo.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPrompt.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Models/QuickAsk/LanguageListState.h"

#include <QKeyCombination>
#include <QObject>
#include <QPointer>

#include <optional>

class SettingsStore;

// The decisions of the chosen-prompt chip: its title, the translate target and its label, the language
// list's opening and closing, the keys handed to the list, and closing the chip. The target is one
// setting for every chat; while it is Auto, the contact's autoLanguage follows the editor's text. Main
// thread.
class InputPromptViewModel : public QObject
{
    Q_OBJECT
public:
    // The chat input's editor, as far as the chip uses it.
    class Editor
    {
    public:
        virtual ~Editor() = default;
        // The editor's text; none without a text view.
        virtual std::optional<QString> text() const = 0;
        // Takes the caret out of the editor, so that the chip's invisible keys get Up, Down and Return.
        virtual void resignFocus() = 0;
        // Puts the caret back into the editor.
        virtual void takeFocus() = 0;
    };

    static inline const QString translateKey = QStringLiteral("translate");
    static inline const QString storageKey = QStringLiteral("ChatPrompt.translateLanguageCode");

    // `localStorage` holds the target under storageKey.
    InputPromptViewModel(AIPrompt *prompt, AIDataContact *contact, SettingsStore &localStorage,
                         LanguageListState &state, QObject *parent = nullptr);

    // Not owned; null when the input has no editor.
    void setEditor(Editor *editor) { m_editor = editor; }

    AIPrompt *prompt() const { return m_prompt; }
    AIDataContact *contact() const { return m_contact; }
    LanguageListState &state() const { return *m_state; }

    static bool isTranslate(const AIPrompt *prompt);
    // "Translate into" for the translate prompt, else the prompt's localized name.
    static QString title(const AIPrompt *prompt);
    // The stored target's native name; for Auto, "Auto(<English name>)" of the contact's autoLanguage when
    // that is a known code with a name, else "Auto".
    static QString languageLabel(LanguageCode storageLanguage, const QString &autoLanguage);
    QString languageLabel() const;

    // The stored target; a value that is not a known code reads as Auto.
    LanguageCode storageLanguageCode() const;
    void setStorageLanguageCode(LanguageCode code);

    bool isShowLanguageList() const { return m_isShowLanguageList; }
    // Follows into the list's state; closing puts the caret back into the editor.
    void setIsShowLanguageList(bool show);
    // The language button: opens or closes the list and takes the caret out of the editor.
    void languageButtonClicked();
    // The close button: closes the list, then drops the chosen prompt.
    void closeChip();

    // While the target is Auto, the contact's autoLanguage becomes the target suggested for the editor's
    // text (none without one). Run when the language button shows and when the target changes.
    void refreshAutoLanguage();

    // A key combination the editor took for the input: plain Return, Up and Down go to the list.
    void editorKey(const KeyCombo &combo);
    // One of the chip's invisible shortcuts (Down, Up, Return).
    void shortcutKey(QKeyCombination shortcut);

Q_SIGNALS:
    void isShowLanguageListChanged(bool show);
    // The label's inputs changed: the target or the contact's autoLanguage.
    void languageLabelChanged();

private:
    void storedValueChanged(const QString &key);
    void sendKey(const KeyCombo &combo);

    QPointer<AIPrompt> m_prompt;
    QPointer<AIDataContact> m_contact;
    SettingsStore &m_localStorage;
    QPointer<LanguageListState> m_state;
    Editor *m_editor = nullptr;
    bool m_isShowLanguageList = false;
    LanguageCode m_storedLanguage = LanguageCode::Code::Auto;
};
