#pragma once

#include "Core/Prompts/OrbelBarPromptData.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AIPrompt;
class SelectScreenTextBarManage;
class TextBarCloseMenu;

// The decisions of the text toolbar's buttons: the items (Ask, Copy, then the pinned prompts), whether
// they show names, and what the logo, an item, "More", the close button and a prompt picked in the picker
// do with the current selection. Every action logs its event, also without a selection. Main thread.
class SelectScreenTextBarToolViewModel : public QObject
{
    Q_OBJECT
public:
    // One toolbar item.
    struct PinObj
    {
        QString name;
        QString id;
        std::optional<QString> imageName;
        QPointer<AIPrompt> prompt;
    };
    // What the toolbar reaches outside the manager.
    struct Environment
    {
        // The chat for a text, handed over by a window (the app manager's showChatWindow).
        std::function<void(const QString &text, const QObject *window)> showChatWindow;
        // Puts the text alone on the clipboard.
        std::function<void(const QString &text)> copy;
    };

    static inline const QString askId = QStringLiteral("Search");
    static inline const QString copyId = QStringLiteral("Copy");

    SelectScreenTextBarToolViewModel(SelectScreenTextBarManage &manager, TextBarCloseMenu &closeMenu,
                                     Environment environment, SettingsStore *settings,
                                     QObject *parent = nullptr);

    // The picker's shared object: the toolbar's language key, pins, no first highlight.
    OrbelBarPromptData &promptData() { return *m_promptData; }
    SelectScreenTextBarManage &manager() const { return m_manager; }

    // Ask, Copy, then one item per pinned prompt, in their order.
    static QList<PinObj> pinItems(const QList<AIPrompt *> &pinned);
    // Names show only while no prompt is pinned.
    static bool showsNames(const QList<PinObj> &items) { return items.size() <= 2; }

    // `window` is the toolbar window the chat takes the text from.
    void openChat(const QObject *window);
    void runItem(const PinObj &item);
    void toggleMore();
    void toggleCloseMenu();
    void runPickedPrompt(AIPrompt *prompt);
    void clearSelection();

private:
    std::optional<QString> text() const;

    SelectScreenTextBarManage &m_manager;
    TextBarCloseMenu &m_closeMenu;
    Environment m_environment;
    OrbelBarPromptData *m_promptData;
};
