/*
 * Keeps one translate target in the settings store and mirrors it in m_storedLanguage, which the
 * label and the automatic suggestion read. A choice in the language list goes to the store first
 * and comes back through storedValueChanged, so a change made elsewhere in the same store takes
 * the same path. Opening and closing the list goes through setIsShowLanguageList, which keeps the
 * shared list state and the editor's focus in step. Keys from the editor and from the chip's
 * shortcuts meet in sendKey, which passes them to the list.
 */
#include "Models/Chat/InputPromptViewModel.h"

#include "Foundation/Settings/SettingsStore.h"
#include "Store/Engine/StoreFunctions.h"
#include "Foundation/Text/KeyboardShortcut.h"

InputPromptViewModel::InputPromptViewModel(AIPrompt *prompt, AIDataContact *contact,
                                           SettingsStore &localStorage, LanguageListState &state,
                                           QObject *parent)
    : QObject(parent)
    , m_prompt(prompt)
    , m_contact(contact)
    , m_localStorage(localStorage)
    , m_state(&state)
{
    // Read before the connection below: storedValueChanged compares each new value with this copy.
    m_storedLanguage = storageLanguageCode();
    connect(&localStorage, &SettingsStore::valueChanged, this, &InputPromptViewModel::storedValueChanged);
    state.completeLanguageSelection.subscribe(this, [this](const LanguageCode &code) {
        setStorageLanguageCode(code);
        setIsShowLanguageList(false);
    });
    if (contact) {
        connect(contact, &ManagedObject::propertyChanged, this, [this](const QString &key) {
            if (key == QLatin1String("autoLanguage"))
                Q_EMIT languageLabelChanged();
        });
    }
}

bool InputPromptViewModel::isTranslate(const AIPrompt *prompt)
{
    return prompt && prompt->key() == translateKey;
}

QString InputPromptViewModel::title(const AIPrompt *prompt)
{
    if (isTranslate(prompt))
        return tr("Translate into");
    return prompt ? prompt->localizedName() : QString();
}

QString InputPromptViewModel::languageLabel(LanguageCode storageLanguage, const QString &autoLanguage)
{
    const LanguageCode autoCode = LanguageCode::Code::Auto;
    if (storageLanguage != autoCode)
        return Store::localized(storageLanguage.nativeName());
    const QString autoText = autoCode.nativeName();
    // An empty or unknown code gives no name, so the label is the bare Auto text without brackets.
    const auto resolved = LanguageCode::fromRawValue(autoLanguage);
    const QString name = resolved ? Store::localized(resolved->englishName()) : QString();
    return name.isEmpty() ? autoText : autoText + QLatin1Char('(') + name + QLatin1Char(')');
}

QString InputPromptViewModel::languageLabel() const
{
    return languageLabel(m_storedLanguage, m_contact ? m_contact->autoLanguage() : QString());
}

LanguageCode InputPromptViewModel::storageLanguageCode() const
{
    const auto stored = m_localStorage.stringValue(storageKey);
    const auto code = stored ? LanguageCode::fromRawValue(*stored) : std::nullopt;
    return code.value_or(LanguageCode::Code::Auto);
}

void InputPromptViewModel::setStorageLanguageCode(LanguageCode code)
{
    // The store announces the write; storedValueChanged follows the new value.
    m_localStorage.setValue(storageKey, code.rawValue());
}

void InputPromptViewModel::storedValueChanged(const QString &key)
{
    // The store signals its other keys here too.
    if (key != storageKey)
        return;
    const LanguageCode code = storageLanguageCode();
    // Values are compared after parsing, so replacing one unreadable value with another still
    // reads as Auto and signals nothing.
    if (code == m_storedLanguage)
        return;
    // Must be set before the two calls below, since refreshAutoLanguage and languageLabel both
    // read this copy and not the store.
    m_storedLanguage = code;
    refreshAutoLanguage();
    Q_EMIT languageLabelChanged();
}

void InputPromptViewModel::setIsShowLanguageList(bool show)
{
    // Repeated calls stop here, so closing a list that is already closed does not pull the caret
    // back into the editor.
    if (m_isShowLanguageList == show)
        return;
    m_isShowLanguageList = show;
    if (m_state)
        m_state->setIsActivationLanguages(show);
    if (!show && m_editor)
        m_editor->takeFocus();
    Q_EMIT isShowLanguageListChanged(show);
}

void InputPromptViewModel::languageButtonClicked()
{
    setIsShowLanguageList(!m_isShowLanguageList);
    // Comes after the toggle, because closing the list has just given the editor the focus; the
    // caret ends outside it either way.
    if (m_editor)
        m_editor->resignFocus();
}

void InputPromptViewModel::closeChip()
{
    if (m_isShowLanguageList)
        setIsShowLanguageList(false);
    if (m_contact)
        m_contact->setAiprompt(nullptr);
}

void InputPromptViewModel::refreshAutoLanguage()
{
    // A fixed target needs no suggestion, so autoLanguage then keeps its last value.
    if (!m_contact || !isTranslate(m_prompt) || m_storedLanguage != LanguageCode(LanguageCode::Code::Auto))
        return;
    // Without an editor the suggestion is asked for no text. No suggestion stores an empty string,
    // which clears an older one.
    const auto suggestion = LanguageCode::suggestedTarget(m_editor ? m_editor->text() : std::nullopt);
    m_contact->setAutoLanguage(suggestion ? suggestion->rawValue() : QString());
}

void InputPromptViewModel::editorKey(const KeyCombo &combo)
{
    const QList<VirtualKey> &keys = combo.keys();
    if (keys.size() != 1)
        return;
    const Qt::Key key = keys.first().qtKey;
    // Return with a modifier does not pass, so it never reaches the list as a choice.
    if (keys.first().modifier == VirtualKey::Modifier::None &&
        (key == Qt::Key_Return || key == Qt::Key_Up || key == Qt::Key_Down))
        sendKey(combo);
}

void InputPromptViewModel::shortcutKey(QKeyCombination shortcut)
{
    // A shortcut whose key has no counterpart is dropped whole, without sending its modifiers
    // alone.
    const auto key = KeyboardShortcut::hotKeyKey(shortcut);
    if (!key)
        return;
    // The shortcut's modifiers (the chip's shortcuts have none), then the key.
    QList<VirtualKey> keys =
        KeyCombo::fromQt(QKeyCombination(shortcut.keyboardModifiers(), Qt::Key_unknown)).keys();
    keys.append(*key);
    sendKey(KeyCombo(keys));
}

void InputPromptViewModel::sendKey(const KeyCombo &combo)
{
    if (m_state)
        m_state->inputKeyboardShortcutSubject.send({combo, QVariant()});
}
