/*
 * Holds the working copy of a prompt's name and text while it is viewed, edited or created, and
 * sends the result to the prompt model. The setters cut and store input and emit changed(), and
 * canCommit() decides whether commit() may start. Creating and deleting pass the service's reply
 * through a second model handler before the outcome counts, while an edit takes it directly.
 * Success ends in closeRequested(); failure goes through fail(), whose flag blocks commit() until
 * dismissError() clears it.
 */
#include "Models/Prompts/SideBarPromptInfoViewModel.h"

#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "Foundation/Text/PerceivedCharacters.h"
#include "Store/Entities/AIPrompt.h"

#include <QCoreApplication>

namespace {
QString localized(const QString &text)
{
    return QCoreApplication::translate("Localizable", text.toUtf8().constData());
}
} // namespace

// A null command makes a new prompt even with readOnly set. The tmp copies keep the starting
// texts, in their shown, localized form, as the baseline for canCommit().
SideBarPromptInfoViewModel::SideBarPromptInfoViewModel(AIPrompt *command, bool readOnly,
                                                       QuickCommandModel &model, QObject *parent)
    : QObject(parent)
    , m_command(command)
    , m_model(model)
    , m_mode(!command   ? Mode::New
             : readOnly ? Mode::View
                        : Mode::Edit)
{
    if (!command)
        return;
    m_name = command->localizedName();
    m_prompt = shownPrompt(*command);
    m_tmpName = m_name;
    m_tmpPrompt = m_prompt;
}

QString SideBarPromptInfoViewModel::shownPrompt(const AIPrompt &prompt)
{
    QString shown = localized(prompt.prompt());
    // The stored text is the service's: its placeholder is replaced as plain text, never used as a format.
    if (prompt.key() == QLatin1String("translate")) {
        // Just the first placeholder is replaced, and 2 is the length of "%@"; a text without one
        // is shown unchanged.
        const qsizetype at = shown.indexOf(QLatin1String("%@"));
        if (at >= 0)
            shown.replace(at, 2, InterfaceLanguage::currentLanguageDisplayName());
    }
    return shown;
}

QString SideBarPromptInfoViewModel::title() const
{
    switch (m_mode) {
    case Mode::View:
        return tr("View Prompt");
    case Mode::Edit:
        return tr("Edit Prompt");
    case Mode::New:
        break;
    }
    return tr("New Prompt");
}

QString SideBarPromptInfoViewModel::commitText() const
{
    return isEdit() ? tr("Save") : tr("Create");
}

bool SideBarPromptInfoViewModel::canDelete() const
{
    return m_command && isEdit() && !m_command->isPreset();
}

void SideBarPromptInfoViewModel::setName(const QString &name)
{
    // Cutting comes before the comparison, so an extra character typed at the end of a full
    // 200-character name gives the same cut and emits nothing.
    const QString cut = PerceivedCharacters::left(name, nameLimit);
    if (cut == m_name || readOnly())
        return;
    m_name = cut;
    Q_EMIT changed();
}

void SideBarPromptInfoViewModel::setPrompt(const QString &prompt)
{
    const QString cut = PerceivedCharacters::left(prompt, promptLimit);
    if (cut == m_prompt || readOnly())
        return;
    m_prompt = cut;
    Q_EMIT changed();
}

// An edit needs a difference from the starting texts: changing "A" to "B" and back to "A" leaves
// nothing to save. A new prompt needs both texts non-empty.
bool SideBarPromptInfoViewModel::canCommit() const
{
    switch (m_mode) {
    case Mode::View:
        return false;
    case Mode::Edit:
        return m_name != m_tmpName || m_prompt != m_tmpPrompt;
    case Mode::New:
        break;
    }
    return !m_name.isEmpty() && !m_prompt.isEmpty();
}

QString SideBarPromptInfoViewModel::counterText(const QString &text, int limit)
{
    return QStringLiteral("%1/%2").arg(PerceivedCharacters::count(text)).arg(limit);
}

QString SideBarPromptInfoViewModel::counterColor(const QString &text, int limit)
{
    return PerceivedCharacters::count(text) < limit ? QStringLiteral("mac-text-placeholder")
                                                    : QStringLiteral("mac-input-error");
}

void SideBarPromptInfoViewModel::dismissError()
{
    if (!m_showProcessError)
        return;
    m_showProcessError = false;
    Q_EMIT changed();
}

void SideBarPromptInfoViewModel::shown()
{
    if (readOnly() && m_command)
        Analytics::log(GAEvent::settings_prompts_preset_view,
                       QVariantMap{{QStringLiteral("name"), m_command->name()}});
}

void SideBarPromptInfoViewModel::commit()
{
    // A second press while the first request runs would send a second request.
    if (m_isProcess || m_isDeleting || m_showProcessError || !canCommit())
        return;
    // The guarded pointer turns null when the record is destroyed while the sheet is open; there
    // is then nothing to save to, so the sheet closes without a request.
    if (isEdit() && !m_command) {
        close();
        return;
    }
    m_isProcess = true;
    Q_EMIT changed();
    // The reply may arrive after this object is gone, so the callbacks hold a guarded pointer and
    // check it before touching members.
    QPointer<SideBarPromptInfoViewModel> self(this);
    auto finished = [self](const QString &failure) {
        if (!self)
            return;
        // Cleared before either outcome is announced, so listeners to changed() do not see the
        // request still running alongside its result.
        self->m_isProcess = false;
        if (!failure.isEmpty()) {
            self->fail(failure);
            return;
        }
        Q_EMIT self->changed();
        self->close();
    };
    if (isEdit()) {
        m_model.editPrompt(
            m_command, {m_name, m_prompt}, [finished](const std::optional<ServiceError> &error) {
                finished(error ? tr("Modification save failed.\nPlease try again.") : QString());
            });
        return;
    }
    m_model.createPrompt(
        {m_name, m_prompt}, std::nullopt,
        [self, finished](const std::optional<QString> &id, const std::optional<ServiceError> &error) {
            if (!self)
                return;
            // The create reply is not the outcome yet: the model's handler takes the id or error,
            // and finished() runs from its callback.
            self->m_model.handlePromptSaveResult(
                id, error,
                [finished](const std::optional<ServiceError> &failure) {
                    finished(failure ? tr("New command creation failed.\nPlease try again.") : QString());
                },
                nullptr);
        });
}

void SideBarPromptInfoViewModel::confirmDelete()
{
    if (m_isProcess || m_isDeleting || !canDelete())
        return;
    m_isDeleting = true;
    Q_EMIT changed();
    QPointer<SideBarPromptInfoViewModel> self(this);
    // The delete call and the result handler are given the same guarded record, which reads as
    // null if it is destroyed in between.
    QPointer<AIPrompt> target = m_command;
    m_model.deletePrompt(target, [self, target](const std::optional<ServiceError> &error) {
        if (!self)
            return;
        self->m_model.handlePromptDeleteResult(
            error,
            [self](const std::optional<ServiceError> &failure) {
                if (!self)
                    return;
                self->m_isDeleting = false;
                if (failure) {
                    self->fail(tr("Delete failed, please try again."));
                    return;
                }
                Q_EMIT self->changed();
                self->close();
            },
            target);
    });
}

void SideBarPromptInfoViewModel::fail(const QString &message)
{
    m_processError = message;
    m_showProcessError = true;
    Q_EMIT changed();
}

void SideBarPromptInfoViewModel::close()
{
    Q_EMIT closeRequested();
}
