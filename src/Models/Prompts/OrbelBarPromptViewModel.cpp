/*
 * Drives the prompt picker: which prompts match the search, which one is highlighted, and what
 * keys, pointer and clicks do. The matching prompts come live from a LiveFetch, while the arrow
 * keys walk m_filterPrompts, a snapshot taken in shown() and setSearchKey(). Highlight changes go
 * through setSelectPrompt(), which also opens or closes the language list of the translate prompt.
 * A chosen prompt is reported through the host's OrbelBarPromptData, and delayed steps run on the
 * scheduler.
 */
#include "Models/Prompts/OrbelBarPromptViewModel.h"

#include "Core/Prompts/PromptQueries.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Text/KeyboardShortcut.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPromptPicker, "orbel.prompts.picker")

namespace {
// The virtual key codes of the picker's keys.
constexpr quint32 returnCode = 36;
constexpr quint32 leftCode = 123;
constexpr quint32 rightCode = 124;
constexpr quint32 downCode = 125;
constexpr quint32 upCode = 126;

// The reverse of keyForCode(), needed because handleKey() passes keys to the language list as
// codes. A new key has to be added to both.
quint32 codeOf(OrbelBarPromptViewModel::Key key)
{
    switch (key) {
    case OrbelBarPromptViewModel::Key::down:
        return downCode;
    case OrbelBarPromptViewModel::Key::left:
        return leftCode;
    case OrbelBarPromptViewModel::Key::right:
        return rightCode;
    case OrbelBarPromptViewModel::Key::up:
        return upCode;
    case OrbelBarPromptViewModel::Key::returnKey:
        break;
    }
    return returnCode;
}
} // namespace

// Whoever owns the settings window assigns its opener through this reference. It is empty until
// then.
std::function<void(GlobalStatus::SettingsPage page)> &OrbelBarPromptViewModel::settingsWindow()
{
    static std::function<void(GlobalStatus::SettingsPage page)> registered;
    return registered;
}

OrbelBarPromptViewModel::OrbelBarPromptViewModel(AIUser *user, OrbelBarPromptData &data,
                                                 const QString &searchKey, DelayScheduler &scheduler,
                                                 QObject *parent)
    : QObject(parent)
    , m_data(&data)
    , m_scheduler(scheduler)
    , m_searchKey(searchKey)
{
    // Without a user or context there is no fetch, so no prompt is visible and a picker that is
    // shown closes at once.
    if (user && user->managedObjectContext()) {
        m_fetch = new LiveFetch(user->managedObjectContext(),
                                PromptQueries::sceneFetchRequest(user, PromptQueries::chatAndAsk()), this);
        connect(m_fetch, &QAbstractItemModel::modelReset, this, &OrbelBarPromptViewModel::fetchChanged);
        connect(m_fetch, &QAbstractItemModel::rowsInserted, this, &OrbelBarPromptViewModel::fetchChanged);
        connect(m_fetch, &QAbstractItemModel::rowsRemoved, this, &OrbelBarPromptViewModel::fetchChanged);
        // Changed rows only ask for a redraw; the snapshot and the closing test are left out.
        connect(m_fetch, &QAbstractItemModel::dataChanged, this, &OrbelBarPromptViewModel::rowsChanged);
    }
    // The language is stored before Return is handled, so a prompt run by that key finds the new
    // choice in the settings.
    m_languageListState.completeLanguageSelection.subscribe(this, [this](LanguageCode code) {
        setStorageLanguageCode(code);
        handleKey(Key::returnKey);
    });
}

OrbelBarPromptViewModel::~OrbelBarPromptViewModel() = default;

void OrbelBarPromptViewModel::setSearchKey(const QString &key)
{
    if (key == m_searchKey)
        return;
    m_searchKey = key;
    // One pass over the prompts for the snapshot, the first highlight and the closing test.
    const QList<AIPrompt *> visible = visiblePrompts();
    takeSnapshot(visible);
    // Comes after the snapshot, so that listeners stepping from the new highlight walk the new
    // matches.
    setSelectPrompt(visible.isEmpty() ? nullptr : visible.first());
    Q_EMIT visiblePromptsChanged();
    if (m_showView && visible.isEmpty())
        closePicker();
}

void OrbelBarPromptViewModel::setShowView(bool show)
{
    if (show == m_showView)
        return;
    // Set before the highlight is cleared: that can close the language list, which would call
    // closePicker() again if the picker still counted as shown.
    m_showView = show;
    if (!show)
        setSelectPrompt(nullptr);
    Q_EMIT showViewChanged(show);
}

// Filters the whole fetch anew on each call, by the localized name; callers that need the result
// more than once keep it.
QList<AIPrompt *> OrbelBarPromptViewModel::visiblePrompts() const
{
    QList<AIPrompt *> visible;
    if (!m_fetch)
        return visible;
    for (AIPrompt *prompt : m_fetch->objectsAs<AIPrompt>()) {
        if (m_search.matches(prompt->localizedName(), m_searchKey))
            visible.append(prompt);
    }
    return visible;
}

int OrbelBarPromptViewModel::listHeight(int visibleCount)
{
    // A negative count gives height 0, and beyond maxShowLine rows the height stays the same.
    return std::min(maxShowLine, std::max(0, visibleCount)) * rowHeight;
}

void OrbelBarPromptViewModel::setSelectPrompt(AIPrompt *prompt)
{
    // The new highlight is stored before the language list is updated. Moving from translate to
    // another row would otherwise look like a dismissed list and close the picker. The list is
    // updated even for an unchanged highlight, so entering the translate row again reopens it.
    if (prompt != m_selectPrompt) {
        m_selectPrompt = prompt;
        Q_EMIT selectPromptChanged();
    }
    // Highlighting the translate prompt opens its language list; any other highlight closes it.
    setIsShowLanguageList(isTranslate(prompt));
}

void OrbelBarPromptViewModel::selectFirstPrompt()
{
    const QList<AIPrompt *> visible = visiblePrompts();
    setSelectPrompt(visible.isEmpty() ? nullptr : visible.first());
}

// Finds the highlighted prompt in the snapshot and steps round its ends. With four entries, -1
// from index 0 gives (0 - 1 + 4) % 4 = 3, and 1 from index 3 gives 8 % 4 = 0; adding the count
// keeps the remainder from going negative. Null when nothing is highlighted or the prompt is not
// in the snapshot.
AIPrompt *OrbelBarPromptViewModel::stepped(int step) const
{
    if (!m_selectPrompt)
        return nullptr;
    const QString id = m_selectPrompt->uniqueId();
    const qsizetype count = m_filterPrompts.size();
    for (qsizetype i = 0; i < count; ++i) {
        qCDebug(lcPromptPicker).noquote()
            << (m_filterPrompts[i] ? m_filterPrompts[i]->uniqueId() : QString()) << "==" << id;
        if (m_filterPrompts[i] && m_filterPrompts[i]->uniqueId() == id)
            return m_filterPrompts[(i + step + count) % count];
    }
    return nullptr;
}

AIPrompt *OrbelBarPromptViewModel::previousPrompt() const
{
    return stepped(-1);
}

AIPrompt *OrbelBarPromptViewModel::nextPrompt() const
{
    return stepped(1);
}

void OrbelBarPromptViewModel::setIsShowLanguageList(bool show)
{
    if (show == m_isShowLanguageList)
        return;
    m_isShowLanguageList = show;
    Q_EMIT isShowLanguageListChanged(show);
    // Dismissing the list (a click outside both) while translate is highlighted closes the picker too.
    if (!show && m_showView && isTranslate(m_selectPrompt))
        closePicker();
}

LanguageCode OrbelBarPromptViewModel::storageLanguageCode() const
{
    const SettingsStore *settings = m_data ? m_data->settings() : nullptr;
    const std::optional<QString> raw = settings ? settings->stringValue(m_data->storageKey()) : std::nullopt;
    // No host, no settings, no stored value or an unknown one: each falls back to Auto.
    return (raw ? LanguageCode::fromRawValue(*raw) : std::nullopt).value_or(LanguageCode::Code::Auto);
}

void OrbelBarPromptViewModel::setStorageLanguageCode(LanguageCode code)
{
    if (SettingsStore *settings = m_data ? m_data->settings() : nullptr)
        settings->setValue(m_data->storageKey(), code.rawValue());
}

void OrbelBarPromptViewModel::shown()
{
    takeSnapshot(visiblePrompts());
    closeWhenEmpty();
    // setShowView(true) has to come before shown(), otherwise the first highlight is never
    // scheduled. The test also catches the picker that closeWhenEmpty() has just closed.
    if (!m_showView)
        return;
    if (m_data && m_data->autoSelectedDefault())
        m_scheduler.schedule(firstHighlightDelayMs, this, [this] { selectFirstPrompt(); });
}

// Changes in the store do not renew the snapshot, so the arrow keys keep their order until the
// next search or showing.
void OrbelBarPromptViewModel::takeSnapshot(const QList<AIPrompt *> &visible)
{
    m_filterPrompts.clear();
    for (AIPrompt *prompt : visible)
        m_filterPrompts.append(prompt);
}

void OrbelBarPromptViewModel::fetchChanged()
{
    Q_EMIT visiblePromptsChanged();
    closeWhenEmpty();
}

void OrbelBarPromptViewModel::closeWhenEmpty()
{
    if (m_showView && visiblePrompts().isEmpty())
        closePicker();
}

void OrbelBarPromptViewModel::closePicker()
{
    // Clearing the highlight first means that hiding the language list no longer sees translate as
    // selected and does not lead back here.
    setSelectPrompt(nullptr);
    setShowView(false);
}

std::optional<OrbelBarPromptViewModel::Key> OrbelBarPromptViewModel::keyForCode(quint32 code)
{
    switch (code) {
    case returnCode:
        return Key::returnKey;
    case leftCode:
        return Key::left;
    case rightCode:
        return Key::right;
    case downCode:
        return Key::down;
    case upCode:
        return Key::up;
    default:
        return std::nullopt;
    }
}

void OrbelBarPromptViewModel::handleKey(Key key)
{
    // While the language list holds the keys, all of them go to it, Left and Return included, and
    // the picker itself does not react.
    if (m_languageListState.isActivationLanguages()) {
        m_languageListState.inputKeyboardShortcutSubject.send({KeyCombo::fromCodes({codeOf(key)}), {}});
        return;
    }
    switch (key) {
    case Key::returnKey:
        if (m_selectPrompt)
            runSelectedPrompt();
        break;
    case Key::up:
    case Key::down:
        // Null means no usable neighbour, for example before the first highlight, so either arrow
        // then starts at the top.
        if (AIPrompt *prompt = key == Key::up ? previousPrompt() : nextPrompt())
            setSelectPrompt(prompt);
        else
            selectFirstPrompt();
        Q_EMIT scrollRequested();
        break;
    case Key::right:
        // Right enters the open language list and leaves the picker up. In other cases Right and
        // Left move the text caret and close the picker.
        if (m_isShowLanguageList) {
            m_languageListState.setIsActivationLanguages(true);
            return;
        }
        moveCaret(1);
        closePicker();
        break;
    case Key::left:
        moveCaret(-1);
        closePicker();
        break;
    }
}

void OrbelBarPromptViewModel::moveCaret(int step)
{
    if (!m_editor || !m_editor->hasTextView())
        return;
    const int start = m_editor->selectionStart();
    // In a text of length 5 the caret may go from 4 to 5 but not further, and from 1 to 0 but not
    // below. A selection collapses to one step from its start.
    if (step < 0 ? start >= 1 : start < m_editor->textLength())
        m_editor->setEmptySelection(start + step);
}

void OrbelBarPromptViewModel::handleEditorKey(const KeyCombo &combo)
{
    if (!m_showView || combo.isEmpty())
        return;
    // One modified key rejects the whole combination; otherwise its last key counts, which exists
    // because empty ones returned above.
    for (const VirtualKey &key : combo.keys()) {
        if (key.modifier != VirtualKey::Modifier::None)
            return;
    }
    if (const auto key = keyForCode(combo.keys().constLast().code))
        handleKey(*key);
}

void OrbelBarPromptViewModel::handleShortcut(QKeyCombination shortcut)
{
    if (shortcut.keyboardModifiers() != Qt::NoModifier)
        return;
    // An unmodified Key_Enter is looked up as Key_Return, so both run the highlighted prompt.
    const auto key = KeyboardShortcut::hotKeyKey(
        shortcut.key() == Qt::Key_Enter ? QKeyCombination(Qt::Key_Return) : shortcut);
    if (const auto pickerKey = key ? keyForCode(key->code) : std::nullopt)
        handleKey(*pickerKey);
}

void OrbelBarPromptViewModel::runSelectedPrompt()
{
    // Kept before the highlight is cleared, as a QPointer because the listeners of that change run
    // before the prompt is used.
    QPointer<AIPrompt> prompt = m_selectPrompt;
    setSelectPrompt(nullptr);
    if (prompt && m_data)
        Q_EMIT m_data->selectComplete(prompt);
    m_scheduler.schedule(0, this, [this] { setShowView(false); });
}

void OrbelBarPromptViewModel::openPromptSettings()
{
    if (m_data)
        Q_EMIT m_data->clickSetting();
    // The picker closes now and a chat input's popover deletes it: the opening waits on the host's data,
    // which lives as long as the input, not on this model.
    const QObject *context = m_data ? static_cast<const QObject *>(m_data.data()) : this;
    m_scheduler.schedule(settingsDelayMs, context, [] {
        // The opener is looked up when the delay ends, not when the button is pressed; with none
        // registered nothing opens.
        if (const auto &open = settingsWindow())
            open(GlobalStatus::SettingsPage::quickAction);
    });
    setShowView(false);
}

void OrbelBarPromptViewModel::pointerEntered()
{
    // Gives the keys back to the prompt list after a short delay.
    m_scheduler.schedule(keysBackDelayMs, this,
                         [this] { m_languageListState.setIsActivationLanguages(false); });
}

void OrbelBarPromptViewModel::rowEntered(AIPrompt *prompt)
{
    m_hoverPrompt = prompt;
    setSelectPrompt(prompt);
}

void OrbelBarPromptViewModel::rowLeft(AIPrompt *prompt)
{
    // When the next row is entered before this one is left, m_hoverPrompt already names that row
    // and must stay.
    if (m_hoverPrompt == prompt)
        m_hoverPrompt = nullptr;
    QPointer<AIPrompt> left(prompt);
    m_scheduler.schedule(hoverOutDelayMs, this, [this, left] {
        // The highlight is cleared only if it is still on this row and the pointer has not come
        // back; one moved on by keys or another row is kept.
        if (!left || m_selectPrompt != left || m_hoverPrompt == left)
            return;
        // Clearing translate here would close the language list while it is being used from the
        // keyboard.
        if (isTranslate(left) && m_languageListState.isActivationLanguages())
            return;
        setSelectPrompt(nullptr);
    });
}

// Only reports the prompt; unlike runSelectedPrompt() it neither clears the highlight nor closes
// the picker.
void OrbelBarPromptViewModel::rowClicked(AIPrompt *prompt)
{
    if (prompt && m_data)
        Q_EMIT m_data->selectComplete(prompt);
}

void OrbelBarPromptViewModel::setPinned(AIPrompt *prompt, bool pinned)
{
    if (!prompt || prompt->barPin() == pinned)
        return;
    prompt->setBarPin(pinned);
    ManagedObjectContext *context = prompt->managedObjectContext();
    // A failed save puts the old pin state back, so the row does not show a pin that was not
    // stored.
    if (context && !context->saveData())
        prompt->setBarPin(!pinned);
    Q_EMIT rowsChanged();
}

QString OrbelBarPromptViewModel::rowBackground(bool isSelected, bool isTranslate, bool languagesHaveKeys)
{
    // The highlighted translate row changes colour once its language list has the keys, showing
    // where they go.
    if (!isSelected)
        return {};
    return isTranslate && languagesHaveKeys ? QStringLiteral("mac-bg-popup-3")
                                            : QStringLiteral("mac-bg-popup-4");
}

QString OrbelBarPromptViewModel::rowBackground(const AIPrompt *prompt) const
{
    return rowBackground(prompt && prompt == m_selectPrompt, isTranslate(prompt),
                         m_languageListState.isActivationLanguages());
}

// A pinned row shows its pin at all times, an unpinned one only while highlighted, and hosts
// without pinning show none.
std::optional<QString> OrbelBarPromptViewModel::pinImage(bool isSetPin, bool pinned, bool isSelected)
{
    if (!isSetPin)
        return std::nullopt;
    if (pinned)
        return QStringLiteral("prompt_icon_pin_hig");
    if (isSelected)
        return QStringLiteral("prompt_icon_pin");
    return std::nullopt;
}

std::optional<QString> OrbelBarPromptViewModel::pinImage(const AIPrompt *prompt) const
{
    return prompt ? pinImage(m_data && m_data->isSetPin(), prompt->barPin(), prompt == m_selectPrompt)
                  : std::nullopt;
}

bool OrbelBarPromptViewModel::isTranslate(const AIPrompt *prompt)
{
    return prompt && prompt->keyValue() == translateKey;
}
