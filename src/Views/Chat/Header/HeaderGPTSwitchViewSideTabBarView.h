#pragma once

#include "Views/Chat/Header/HeaderGPTSwitchView.h"

#include <QList>

class ContentButton;
class NamedImageLabel;
class QLabel;

// The segmented bar of the model switch: 28 points high on "mac-stroke-dark", one tab per title with its
// icon and title; the selected tab on "mac-bg-dark" with "mac-text-header", the others dimmed.
class HeaderGPTSwitchView::SideTabBarView : public QWidget
{
    Q_OBJECT
public:
    explicit SideTabBarView(HeaderGPTSwitchViewModel &model, QWidget *parent = nullptr);

    ContentButton *tab(int i) const { return m_tabs.value(i).button; }
    QString tabIconName(int i) const;

private:
    struct Tab
    {
        ContentButton *button = nullptr;
        NamedImageLabel *icon = nullptr;
        QLabel *title = nullptr;
    };

    void restyle();

    HeaderGPTSwitchViewModel &m_model;
    QList<Tab> m_tabs;
};
