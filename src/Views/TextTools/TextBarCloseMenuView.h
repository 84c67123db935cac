#pragma once

#include <QList>
#include <QWidget>

class ContentButton;
class TextBarCloseMenu;

// The close menu's content: "Disable for this app", "Disable until next launch", "Disable this feature"
// (at least 184 by 34 each, "mac-bg-popup-4" under the pointer) and the note "You can re-enable in settings",
// on "mac-textbar-bg" outlined in "mac-textbar-boarder" with corners of 12.
class TextBarCloseMenuView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int entryWidth = 184;
    static constexpr int entryHeight = 34;

    explicit TextBarCloseMenuView(TextBarCloseMenu &menu, QWidget *parent = nullptr);

    QList<ContentButton *> entries() const { return m_entries; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ContentButton *> m_entries;
};
