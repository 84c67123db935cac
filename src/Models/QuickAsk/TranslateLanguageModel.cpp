/*
 * Keeps the picker's title in step with the stored language code and, while that code is Auto,
 * with the target the manager suggests for the current text. A choice in the list is written to
 * the settings, whose signal brings it back through storedValueChanged, the same way as a change
 * made elsewhere. The manager's general changed signal is narrowed by comparing with the last
 * input and the last search seen.
 */
#include "Models/QuickAsk/TranslateLanguageModel.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Text/KeyboardShortcut.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/QuickAsk/LanguageListState.h"
#include "Store/Engine/StoreFunctions.h"

TranslateLanguageModel::TranslateLanguageModel(FastSmartSearchManage &manager, SettingsStore &defaults,
                                               QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_defaults(defaults)
    , m_state(new LanguageListState(this))
    , m_lastInput(manager.resultPageInput())
    , m_lastSearch(manager.resultSearch())
{
    // Read before the connections, so a later valueChanged is compared with the code really stored
    // and not with the default Auto.
    m_stored = storageLanguageCode();
    connect(&defaults, &SettingsStore::valueChanged, this, &TranslateLanguageModel::storedValueChanged);
    connect(&manager, &FastSmartSearchManage::changed, this, &TranslateLanguageModel::followManager);
    m_state->completeLanguageSelection.subscribe(this, [this](const LanguageCode &code) {
        m_defaults.setValue(SettingsKeys::quickQueryTranslateLanguageCode, code.rawValue());
        setIsShowLanguageList(false);
    });
}

QString TranslateLanguageModel::title(LanguageCode stored, const std::optional<QString> &autoLanguage)
{
    const LanguageCode autoCode = LanguageCode::Code::Auto;
    if (stored != autoCode)
        return Store::localized(stored.nativeName());
    // No suggestion, an unknown raw value or an empty name leaves the bare Auto name; a target
    // named French gets that name in parentheses behind it.
    const auto resolved = autoLanguage ? LanguageCode::fromRawValue(*autoLanguage) : std::nullopt;
    const QString name = resolved ? Store::localized(resolved->englishName()) : QString();
    // No blank before the parenthesis.
    return name.isEmpty() ? autoCode.nativeName()
                          : autoCode.nativeName() + QLatin1Char('(') + name + QLatin1Char(')');
}

QString TranslateLanguageModel::title() const
{
    return title(m_stored, m_autoLanguage);
}

LanguageCode TranslateLanguageModel::storageLanguageCode() const
{
    const auto stored = m_defaults.stringValue(SettingsKeys::quickQueryTranslateLanguageCode);
    const auto code = stored ? LanguageCode::fromRawValue(*stored) : std::nullopt;
    return code.value_or(LanguageCode::Code::Auto);
}

void TranslateLanguageModel::storedValueChanged(const QString &key)
{
    if (key != SettingsKeys::quickQueryTranslateLanguageCode)
        return;
    const LanguageCode code = storageLanguageCode();
    if (code == m_stored)
        return;
    // Has to be set first: updateAutoLanguage returns early by this field, so with the old code a
    // switch to Auto would work out no target.
    m_stored = code;
    // Auto again works its target out at once; another code leaves the last one.
    updateAutoLanguage(m_manager.resultSearch());
    Q_EMIT titleChanged();
}

void TranslateLanguageModel::followManager()
{
    // The last value is noted even when the stored code is not Auto and no target is worked out.
    // When both texts changed, the search is handled second and decides the target.
    if (m_manager.resultPageInput() != m_lastInput) {
        m_lastInput = m_manager.resultPageInput();
        updateAutoLanguage(m_lastInput);
    }
    if (m_manager.resultSearch() != m_lastSearch) {
        m_lastSearch = m_manager.resultSearch();
        updateAutoLanguage(m_lastSearch);
    }
}

void TranslateLanguageModel::appeared()
{
    updateAutoLanguage(m_manager.resultSearch());
}

void TranslateLanguageModel::updateAutoLanguage(const std::optional<QString> &text)
{
    if (m_stored != LanguageCode(LanguageCode::Code::Auto))
        return;
    const auto target = m_manager.suggestedTarget(text);
    const std::optional<QString> raw = target ? std::optional(target->rawValue()) : std::nullopt;
    if (raw == m_autoLanguage)
        return;
    m_autoLanguage = raw;
    Q_EMIT titleChanged();
}

void TranslateLanguageModel::setIsShowLanguageList(bool show)
{
    if (m_isShowLanguageList == show)
        return;
    // Set before the list state and the signals, so a receiver that asks isShowLanguageList gets
    // the new value.
    m_isShowLanguageList = show;
    m_state->setIsActivationLanguages(show);
    if (show)
        Q_EMIT endEditing();
    else
        Q_EMIT resumeEditing();
    Q_EMIT isShowLanguageListChanged(show);
}

void TranslateLanguageModel::buttonClicked()
{
    setIsShowLanguageList(!m_isShowLanguageList);
}

void TranslateLanguageModel::shortcutKey(QKeyCombination shortcut)
{
    const auto key = KeyboardShortcut::hotKeyKey(shortcut);
    if (!key)
        return;
    // Key_unknown takes the key's place, so this call deals with the modifiers alone; the real
    // key, already translated by hotKeyKey, is appended last.
    QList<VirtualKey> keys =
        KeyCombo::fromQt(QKeyCombination(shortcut.keyboardModifiers(), Qt::Key_unknown)).keys();
    keys.append(*key);
    m_state->inputKeyboardShortcutSubject.send({KeyCombo(keys), QVariant()});
}
