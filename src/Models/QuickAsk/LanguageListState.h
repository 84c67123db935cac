#pragma once

#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/PassthroughSubject.h"
#include "Core/QuickAsk/LanguageCode.h"

#include <QObject>
#include <QVariant>

#include <utility>

// What a language list and its host share: whether the list takes keys, the keys the host hands it
// (a combination with a payload the list ignores), and the language chosen. One per host, kept for the
// host's life; the list itself comes and goes with its popover. Main thread only.
class LanguageListState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isActivationLanguages READ isActivationLanguages WRITE setIsActivationLanguages NOTIFY
                   isActivationLanguagesChanged)
public:
    using KeyInput = std::pair<KeyCombo, QVariant>;

    explicit LanguageListState(QObject *parent = nullptr);

    bool isActivationLanguages() const { return m_isActivationLanguages; }
    // Signals only a change.
    void setIsActivationLanguages(bool active);

    PassthroughSubject<KeyInput> inputKeyboardShortcutSubject;
    PassthroughSubject<LanguageCode> completeLanguageSelection;

Q_SIGNALS:
    void isActivationLanguagesChanged(bool active);

private:
    bool m_isActivationLanguages = false;
};
