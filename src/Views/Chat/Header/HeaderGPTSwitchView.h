#pragma once

#include "Models/Chat/HeaderGPTSwitchViewModel.h"

#include <QWidget>

// The model switch of a role-play bot in the chat input header: one tab per model title (model()).
// Showing it, or giving it another bot, selects the bot's stored model.
class HeaderGPTSwitchView : public QWidget
{
    Q_OBJECT
public:
    class SideTabBarView;

    HeaderGPTSwitchView(AIDataChatPeople *people, const QStringList &models, const QStringList &icons,
                        const QStringList &disableIcons, const QString &selectedModel, GlobalStatus &status,
                        QWidget *parent = nullptr);

    // The header's switch: the two model titles of the program with their icons, GPT-3.5 selected.
    static HeaderGPTSwitchView *forRolePlayBot(AIDataChatPeople *people, GlobalStatus &status,
                                               QWidget *parent = nullptr);

    HeaderGPTSwitchViewModel *model() const { return m_model; }
    SideTabBarView *tabBar() const { return m_bar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    HeaderGPTSwitchViewModel *m_model;
    SideTabBarView *m_bar;
};
