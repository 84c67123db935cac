/*
 * Keys reach handleKey() by two ways: from the host through the shared state and handleInput(), or
 * from the list's own buttons through handleShortcut(). It moves the highlight or completes the
 * choice, then sends the key on keyboardShortcutSubject, where the constructor's own subscription
 * turns an arrow into a scroll request. Pointer and keys share one highlight, changed through
 * setSelect().
 */
#include "Models/QuickAsk/LanguageCodesViewModel.h"

#include "Foundation/Keys/VirtualKeyTable.h"
#include "Foundation/Text/KeyboardShortcut.h"

#include <QTimer>

LanguageCodesViewModel::LanguageCodesViewModel(LanguageListState &state, LanguageCode storageLanguage,
                                               const QList<LanguageCode> &languageCodes, QObject *parent)
    : QObject(parent)
    , m_state(&state)
    , m_storageLanguage(storageLanguage)
    , m_languageCodes(languageCodes)
{
    state.inputKeyboardShortcutSubject.subscribe(
        this, [this](const LanguageListState::KeyInput &input) { handleInput(input); });
    connect(&state, &LanguageListState::isActivationLanguagesChanged, this,
            &LanguageCodesViewModel::activationChanged);
    // Relies on handleKey() sending after it has moved the highlight, so the row scrolled to is
    // the new one.
    keyboardShortcutSubject.subscribe(this, [this](quint32 keyCode) {
        const auto key = VirtualKeyTable::byCode(keyCode);
        if (key && (key->qtKey == Qt::Key_Up || key->qtKey == Qt::Key_Down) && m_select)
            Q_EMIT scrollRequested(*m_select, ScrollAnchor::visible);
    });
}

void LanguageCodesViewModel::shown()
{
    setSelect(m_storageLanguage);
    Q_EMIT scrollRequested(m_storageLanguage, ScrollAnchor::center);
}

void LanguageCodesViewModel::pointerEnteredList()
{
    // The QPointer becomes null when the host's state is destroyed before this model.
    if (m_state)
        m_state->setIsActivationLanguages(true);
}

void LanguageCodesViewModel::pointerLeftList()
{
    setSelect(std::nullopt);
}

void LanguageCodesViewModel::pointerEnteredRow(LanguageCode code)
{
    setSelect(code);
}

void LanguageCodesViewModel::rowTapped(LanguageCode code)
{
    if (!m_state)
        return;
    m_state->setIsActivationLanguages(false);
    m_state->completeLanguageSelection.send(code);
}

void LanguageCodesViewModel::handleKey(quint32 keyCode)
{
    if (!m_state || !m_state->isActivationLanguages() || m_languageCodes.isEmpty())
        return;
    const auto key = VirtualKeyTable::byCode(keyCode);
    const Qt::Key qtKey = key ? key->qtKey : Qt::Key_unknown;
    const qsizetype last = m_languageCodes.size() - 1;
    // -1 stands both for no highlight and for a highlighted language that is not in the list, as a
    // stored one may be.
    const qsizetype at = m_select ? m_languageCodes.indexOf(*m_select) : -1;
    switch (qtKey) {
    case Qt::Key_Return:
        if (m_select) {
            // Copied first because turning activation off runs the connected slots, and one that
            // cleared the highlight would empty m_select before the send.
            const LanguageCode chosen = *m_select;
            m_state->setIsActivationLanguages(false);
            m_state->completeLanguageSelection.send(chosen);
        }
        break;
    case Qt::Key_Up:
        // With five rows, Up goes from 3 to 2 and from 0 to 4; with no row found (-1) it starts at
        // 0.
        setSelect(m_languageCodes[at < 0 ? 0 : at == 0 ? last : at - 1]);
        break;
    case Qt::Key_Down:
        // With five rows, Down goes from 4 to 0, and -1 also gives 0.
        setSelect(m_languageCodes[at < 0 || at == last ? 0 : at + 1]);
        break;
    case Qt::Key_Left:
        m_state->setIsActivationLanguages(false);
        break;
    default:
        break;
    }
    // Keys the switch ignores are sent too, as is Return with nothing highlighted.
    keyboardShortcutSubject.send(keyCode);
}

void LanguageCodesViewModel::handleShortcut(QKeyCombination shortcut)
{
    if (const auto key = KeyboardShortcut::hotKeyKey(shortcut))
        handleKey(key->code);
}

void LanguageCodesViewModel::handleInput(const LanguageListState::KeyInput &input)
{
    // Only a single key without modifiers that the key table knows.
    const QList<VirtualKey> &keys = input.first.keys();
    if (keys.size() != 1 || keys.first().modifier != VirtualKey::Modifier::None)
        return;
    handleKey(keys.first().code);
}

void LanguageCodesViewModel::activationChanged(bool active)
{
    if (!active)
        return;
    // The pointer may highlight a row during the delay; the check inside then leaves that row
    // alone. With `this` as context, the timer does nothing once the model is destroyed.
    QTimer::singleShot(activationDelayMs, this, [this] {
        if (m_select)
            return;
        setSelect(m_storageLanguage);
        Q_EMIT scrollRequested(m_storageLanguage, ScrollAnchor::visible);
    });
}

void LanguageCodesViewModel::setSelect(std::optional<LanguageCode> code)
{
    if (m_select == code)
        return;
    m_select = code;
    Q_EMIT selectChanged();
}
