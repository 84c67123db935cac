#pragma once

#include "Foundation/Log/GAEvent.h"

#include <QObject>
#include <QPointer>

class SettingsStore;

// Where a web-access row is shown: the quick-ask panel, the side bar's chat input, the main window's.
enum class WebAccessViewType { fastSearch, orbelbar, mainWindow };

// The decisions of a web-access row: the switch shows and sets "AutoSearch" of the app-group suite, which
// every row and the requests share. A row takes the stored value when made and adopts a value stored
// elsewhere at its next refresh; every change of the switch, the user's or adopted, logs the place's open
// or close event. Without the suite the switch still moves, and nothing is stored. Main thread.
class WebAccessViewModel : public QObject
{
    Q_OBJECT
public:
    // `groupStorage` is the app-group suite; null when it cannot be opened.
    WebAccessViewModel(WebAccessViewType type, SettingsStore *groupStorage, QObject *parent = nullptr);

    static GAEvent event(WebAccessViewType type, bool on);

    WebAccessViewType type() const { return m_type; }
    bool webAccess() const { return m_webAccess; }
    // The user turned the switch.
    void setWebAccess(bool on);
    // Reads the stored flag again; a value that differs from the last one read is adopted.
    void refresh();

Q_SIGNALS:
    void webAccessChanged(bool on);

private:
    bool storedFlag() const;
    void change(bool on);

    WebAccessViewType m_type;
    QPointer<SettingsStore> m_groupStorage;
    bool m_webAccess = false;
    bool m_lastRead = false;
};
