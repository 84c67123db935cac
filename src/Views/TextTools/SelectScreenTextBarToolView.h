#pragma once

#include "Models/TextTools/SelectScreenTextBarToolViewModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AIUser;
class ContentButton;
class KSPopViewModeifer;
class LiveFetch;
class OrbelBarPromptView;
class QHBoxLayout;
struct KSParameter;

// The text toolbar's row: the logo (the chat with the text), Ask, Copy and the pinned prompts (names only
// while none is pinned, tips always), "More" (the prompt picker with pins below the toolbar), a divider and
// the close button (the close menu). Its decisions are model()'s. 32 points high on "mac-textbar-bg".
class SelectScreenTextBarToolView : public QWidget
{
    Q_OBJECT
public:
    // `model` is owned by the view.
    SelectScreenTextBarToolView(AIUser *user, SelectScreenTextBarToolViewModel *model,
                                QWidget *parent = nullptr);

    SelectScreenTextBarToolViewModel *model() const { return m_model; }
    ContentButton *logoButton() const { return m_logo; }
    ContentButton *moreButton() const { return m_more; }
    ContentButton *closeButton() const { return m_close; }
    // The item buttons in order (Ask, Copy, then the pinned prompts).
    QList<ContentButton *> itemButtons() const { return m_itemButtons; }
    KSPopViewModeifer *pickerPopover() const { return m_picker; }
    // The prompt picker while it shows.
    OrbelBarPromptView *picker() const;

    static KSParameter pickerParameters();
    static KSParameter tipParameters();

private:
    void reloadItems();
    ContentButton *makeItemButton(const SelectScreenTextBarToolViewModel::PinObj &item, bool showsName);
    QWidget *makePicker();

    SelectScreenTextBarToolViewModel *m_model;
    QPointer<AIUser> m_user;
    LiveFetch *m_pinned = nullptr;
    ContentButton *m_logo;
    ContentButton *m_more;
    ContentButton *m_close;
    QWidget *m_itemsRow;
    QHBoxLayout *m_itemsLayout;
    QList<ContentButton *> m_itemButtons;
    KSPopViewModeifer *m_picker;
    QPointer<OrbelBarPromptView> m_pickerView;
};
