#pragma once

#include <QWidget>

#include <functional>

class GuideButton;
class SettingsStore;

// The browser-extension guide: what the extension does in three short lines with their icons, a picture,
// and the button that leads to the extension's settings. Coming into view stores that it was seen
// ("KSGuideView_Safari").
class KSGuideView_Safari : public QWidget
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 502;

    KSGuideView_Safari(SettingsStore &settings, std::function<void()> openSettings,
                       QWidget *parent = nullptr);

    GuideButton *settingsButton() const { return m_settings; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    SettingsStore &m_store;
    GuideButton *m_settings;
};
