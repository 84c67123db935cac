#pragma once

#include "Foundation/KSParameter.h"
#include "Models/Chat/InputPromptViewModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AICustomTextEditorController;
class ContentButton;
class KSPopViewModeifer;
class KSPromptIcon;
class KeyboardShortcutButton;
class LanguageCodesView;
class QLabel;

// The chip of the prompt chosen for a chat's next message: the prompt's icon and title and a close button;
// for the translate prompt "Translate into" and a button with the target language, which opens the
// language list in a popover. While the list is open it takes Up, Down and Return, from the editor or,
// with the caret out of the editor, from invisible window shortcuts. Decisions in model().
class InputPromptView : public QWidget
{
    Q_OBJECT
public:
    InputPromptView(AICustomTextEditorController *editorController, AIPrompt *prompt, AIDataContact *contact,
                    SettingsStore &localStorage, QWidget *parent = nullptr);
    ~InputPromptView() override;

    // Where the language list stands: above the button, 14 points lower, closed by a click outside its
    // window, its shadow's 24 points left out of the outside test.
    static KSParameter languageListParameters();

    InputPromptViewModel *model() const { return m_model; }
    LanguageListState *languageListState() const { return m_state; }
    KSPromptIcon *icon() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    // The language button and its text; null unless the prompt is the translate prompt.
    ContentButton *languageButton() const { return m_languageButton; }
    QLabel *languageLabel() const { return m_languageLabel; }
    ContentButton *closeButton() const { return m_closeButton; }
    KSPopViewModeifer *languagePopover() const { return m_popover; }
    // The list while its popover is shown.
    LanguageCodesView *languageList() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Editor;

    void makeLanguageButton(QWidget *chip);

    LanguageListState *m_state;
    std::unique_ptr<Editor> m_editor;
    InputPromptViewModel *m_model;
    KSPromptIcon *m_icon = nullptr;
    QLabel *m_title = nullptr;
    ContentButton *m_languageButton = nullptr;
    QLabel *m_languageLabel = nullptr;
    ContentButton *m_closeButton = nullptr;
    KSPopViewModeifer *m_popover = nullptr;
    QList<KeyboardShortcutButton *> m_shortcuts;
    QPointer<LanguageCodesView> m_list;
};
