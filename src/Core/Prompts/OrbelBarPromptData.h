#pragma once

#include <QObject>
#include <QString>

class AIPrompt;
class SettingsStore;

// What a host shares with its prompt picker for the host's life: the picker publishes the prompt the user
// chose and presses of its settings button; the host fixes whether rows carry pin buttons, whether the first
// prompt is highlighted when the picker shows, and the settings key that holds the translate-into language
// (its raw code, "auto" when absent). Main thread.
class OrbelBarPromptData : public QObject
{
    Q_OBJECT
public:
    // The hosts' keys for the translate-into language.
    static inline const QString chatStorageKey = QStringLiteral("ChatPrompt.translateLanguageCode");
    static inline const QString toolbarStorageKey = QStringLiteral("QuickQuery.translateLanguageCode");

    // `settings` (not owned, may be null: nothing is stored) holds the language under `storageKey`.
    OrbelBarPromptData(SettingsStore *settings, const QString &storageKey, bool isSetPin,
                       bool autoSelectedDefault, QObject *parent = nullptr)
        : QObject(parent)
        , m_settings(settings)
        , m_storageKey(storageKey)
        , m_isSetPin(isSetPin)
        , m_autoSelectedDefault(autoSelectedDefault)
    {}

    SettingsStore *settings() const { return m_settings; }
    QString storageKey() const { return m_storageKey; }
    bool isSetPin() const { return m_isSetPin; }
    bool autoSelectedDefault() const { return m_autoSelectedDefault; }

Q_SIGNALS:
    void selectComplete(AIPrompt *prompt);
    void clickSetting();

private:
    SettingsStore *m_settings;
    QString m_storageKey;
    bool m_isSetPin;
    bool m_autoSelectedDefault;
};
