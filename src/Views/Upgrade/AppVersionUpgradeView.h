#pragma once

#include <QWidget>

class AppVersionUpgradeModel;
class QLabel;
class QPushButton;
class ShakeableWindow;

// The new-version prompt: the picture, "Discover the new version", the version, the announcement in a
// scrolling area, "Update now" and, unless the update is forced, "Maybe later". 444 points wide.
class AppVersionUpgradeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *identifier = "AppVersionUpgradeView";
    static constexpr int fixedWidth = 444;
    static constexpr int announcementHeight = 120;

    explicit AppVersionUpgradeView(AppVersionUpgradeModel &model, QWidget *parent = nullptr);

    // Brings an open prompt forward, else opens one on the pointer's screen.
    static void showWindow(AppVersionUpgradeModel &model);
    // The open prompt's window, when it is a ShakeableWindow.
    static ShakeableWindow *findWindow();

    QPushButton *updateButton() const { return m_update; }
    QPushButton *laterButton() const { return m_later; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *contentLabel() const { return m_content; }

private:
    void refresh();

    AppVersionUpgradeModel &m_model;
    QLabel *m_version;
    QLabel *m_content;
    QPushButton *m_update;
    QPushButton *m_later;
};
