#pragma once

#include "Foundation/PassthroughSubject.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Models/QuickAsk/LanguageListState.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

// The decisions of the "Translate into" list: the highlighted row, the keys and the choice, which goes to
// the host through the shared state. The view reports the pointer and shows what this says. Main thread.
class LanguageCodesViewModel : public QObject
{
    Q_OBJECT
public:
    // How a row is brought into view: into the middle, or with the least scrolling.
    enum class ScrollAnchor { center, visible };

    // How long after the list starts taking keys it highlights the stored language (when nothing is).
    static constexpr int activationDelayMs = 100;

    LanguageCodesViewModel(LanguageListState &state, LanguageCode storageLanguage,
                           const QList<LanguageCode> &languageCodes, QObject *parent = nullptr);

    LanguageListState &state() const { return *m_state; }
    LanguageCode storageLanguage() const { return m_storageLanguage; }
    const QList<LanguageCode> &languageCodes() const { return m_languageCodes; }
    std::optional<LanguageCode> select() const { return m_select; }

    // The view was shown: the stored language is highlighted and centred.
    void shown();
    void pointerEnteredList();
    void pointerLeftList();
    void pointerEnteredRow(LanguageCode code);
    void rowTapped(LanguageCode code);

    // A key (a virtual key code) from the host or from the list's own shortcuts; acts only while the list
    // takes keys. Return chooses, Up and Down move (wrapping), Left stops taking keys.
    void handleKey(quint32 keyCode);
    // A shortcut of the list's invisible buttons; keys that are not special keys are dropped.
    void handleShortcut(QKeyCombination shortcut);

    // Every key the list acted on, after acting.
    PassthroughSubject<quint32> keyboardShortcutSubject;

Q_SIGNALS:
    void selectChanged();
    void scrollRequested(LanguageCode code, LanguageCodesViewModel::ScrollAnchor anchor);

private:
    void setSelect(std::optional<LanguageCode> code);
    void handleInput(const LanguageListState::KeyInput &input);
    void activationChanged(bool active);

    QPointer<LanguageListState> m_state;
    LanguageCode m_storageLanguage;
    QList<LanguageCode> m_languageCodes;
    std::optional<LanguageCode> m_select;
};
