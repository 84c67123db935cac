#pragma once

#include "Core/QuickAsk/LanguageCode.h"

#include <QKeyCombination>
#include <QObject>
#include <QPointer>

#include <optional>

class FastSmartSearchManage;
class LanguageListState;
class SettingsStore;

// The decisions of the result page's translate picker: the target stored under
// "QuickQuery.translateLanguageCode" (a value that is no code reads Auto), its title (the native name; for
// Auto, "Auto(<English name>)" of the target the asked or typed text suggests), and the language list it
// opens: opening takes the keys (Down, Up, Return go to the list) and ends the text editing, closing gives
// both back, a choice stores the code and closes. Main thread.
class TranslateLanguageModel : public QObject
{
    Q_OBJECT
public:
    // `defaults`: the standard settings.
    TranslateLanguageModel(FastSmartSearchManage &manager, SettingsStore &defaults,
                           QObject *parent = nullptr);

    static QString title(LanguageCode stored, const std::optional<QString> &autoLanguage);
    QString title() const;

    LanguageListState &state() const { return *m_state; }
    LanguageCode storageLanguageCode() const;
    // The raw value of the target Auto stands for, or none.
    const std::optional<QString> &autoLanguage() const { return m_autoLanguage; }

    bool isShowLanguageList() const { return m_isShowLanguageList; }
    void setIsShowLanguageList(bool show);
    // The picker's button: opens or closes the list.
    void buttonClicked();
    // A key of the picker's invisible shortcuts (Down, Up, Return) for the open list.
    void shortcutKey(QKeyCombination key);
    // The picker came on screen.
    void appeared();

Q_SIGNALS:
    void titleChanged();
    void isShowLanguageListChanged(bool show);
    // The list opened: the panel's text field lets go of the keyboard.
    void endEditing();
    // The list closed: the field takes it back.
    void resumeEditing();

private:
    void storedValueChanged(const QString &key);
    void updateAutoLanguage(const std::optional<QString> &text);
    void followManager();

    FastSmartSearchManage &m_manager;
    SettingsStore &m_defaults;
    LanguageListState *m_state;
    bool m_isShowLanguageList = false;
    LanguageCode m_stored = LanguageCode::Code::Auto;
    std::optional<QString> m_autoLanguage;
    QString m_lastInput;
    std::optional<QString> m_lastSearch;
};
