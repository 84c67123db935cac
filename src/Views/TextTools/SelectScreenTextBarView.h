#pragma once

#include "Models/TextTools/SelectScreenTextBarToolViewModel.h"

#include <QWidget>

class AIUser;
class SelectScreenTextBarToolView;
class SettingsStore;
class TextBarCloseMenu;

// What the toolbar's buttons work with; without a manager or a close menu the toolbar is empty.
struct TextBarContent
{
    SelectScreenTextBarManage *manager = nullptr;
    TextBarCloseMenu *closeMenu = nullptr;
    SelectScreenTextBarToolViewModel::Environment environment;
    // Holds the picker's translate-into language.
    SettingsStore *settings = nullptr;
};

// The toolbar window's root view: the toolbar's row (SelectScreenTextBarToolView) on the "mac-textbar-bg"
// ground with a thin outline, nothing without a signed-in user. Reports its size to the window, which
// follows it.
class SelectScreenTextBarView : public QWidget
{
    Q_OBJECT
public:
    SelectScreenTextBarView(AIUser *user, const TextBarContent &content, QWidget *parent = nullptr);

    bool hasContent() const { return m_hasContent; }
    // The row of buttons; null without content.
    SelectScreenTextBarToolView *toolView() const { return m_toolView; }

Q_SIGNALS:
    void sizeChanged(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_hasContent;
    SelectScreenTextBarToolView *m_toolView = nullptr;
};
