#pragma once

#include "Models/Prompts/OrbelBarPromptViewModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AICustomTextEditorController;
class ControllerCaret;
class KSPopViewModeifer;
class LanguageCodesView;
class PromptCellDelegate;
class PromptListItems;
class QAbstractButton;
class QListView;
struct KSParameter;

// The prompt picker: the header "Prompts" with the settings button (only once the settings window is
// registered) over the list of the user's chat and ask prompts, at most six rows of 34 points, 210 wide on
// "mac-bg-popup-1" with corners of 12. The translate prompt's language list opens beside it. Its decisions
// are model()'s; the host binds the search and the shown flag there, and hands in its editor, whose keys
// drive the picker while it shows.
class OrbelBarPromptView : public QWidget
{
    Q_OBJECT
public:
    OrbelBarPromptView(AIUser *user, OrbelBarPromptData &promptData, AICustomTextEditorController *controller,
                       const QString &searchKey = {}, DelayScheduler &scheduler = DelayScheduler::mainQueue(),
                       QWidget *parent = nullptr);
    ~OrbelBarPromptView() override;

    OrbelBarPromptViewModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }
    QAbstractButton *settingsButton() const { return m_settings; }
    KSPopViewModeifer *languagePopover() const { return m_languagePopover; }
    // The language list while it shows.
    LanguageCodesView *languageList() const;
    // Where a row's pin button is, in the list's viewport; empty when the row has none.
    QRect pinButtonRect(const AIPrompt *prompt) const;

    static KSParameter languageListParameters();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadRows();
    void followSelection();
    void setHoverRow(AIPrompt *prompt);

    OrbelBarPromptViewModel *m_model;
    PromptListItems *m_items;
    PromptCellDelegate *m_delegate;
    QListView *m_list;
    QAbstractButton *m_settings;
    KSPopViewModeifer *m_languagePopover;
    QPointer<LanguageCodesView> m_languageList;
    std::unique_ptr<ControllerCaret> m_caret;
    QPointer<AIPrompt> m_hoverRow;
    QPointer<AIPrompt> m_pressedRow;
};
