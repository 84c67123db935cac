/*
 * Holds the texts of the prompt form and sends them to QuickCommandModel, as a new prompt or as
 * changes to an existing one. The setters cut and store the texts, canCommit() decides whether
 * they may be sent, and commit() starts the request. Both kinds of request end in finished(),
 * which either closes the form or raises the error that blocks commit() until dismissError().
 */
#include "Models/Prompts/KSCommandAddAndEditViewModel.h"

#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Text/PerceivedCharacters.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPrompt.h"

#include <QCoreApplication>

KSCommandAddAndEditViewModel::KSCommandAddAndEditViewModel(AIPrompt *command, AIDataContact *contact,
                                                           QuickCommandModel &model, QObject *parent)
    : QObject(parent)
    , m_command(command)
    , m_contact(contact)
    , m_model(model)
    , m_isEdit(command != nullptr)
{
    if (command) {
        // Built-in prompts store translation keys: the form shows their texts.
        m_name = QCoreApplication::translate("Localizable", command->name().toUtf8().constData());
        m_prompt = QCoreApplication::translate("Localizable", command->prompt().toUtf8().constData());
        // The baseline is the translated text, not the stored key, so a built-in prompt opened and
        // left alone has nothing to commit.
        m_tmpName = m_name;
        m_tmpPrompt = m_prompt;
    }
}

void KSCommandAddAndEditViewModel::setName(const QString &name)
{
    // The comparison comes after the cut, so input that differs only beyond the limit emits
    // nothing.
    const QString cut = PerceivedCharacters::left(name, nameLimit);
    if (cut == m_name)
        return;
    m_name = cut;
    Q_EMIT changed();
}

void KSCommandAddAndEditViewModel::setPrompt(const QString &prompt)
{
    const QString cut = PerceivedCharacters::left(prompt, promptLimit);
    if (cut == m_prompt)
        return;
    m_prompt = cut;
    Q_EMIT changed();
}

bool KSCommandAddAndEditViewModel::canCommit() const
{
    // Typing a change and taking it back makes this false again.
    if (m_isEdit)
        return m_name != m_tmpName || m_prompt != m_tmpPrompt;
    return !m_name.isEmpty() && !m_prompt.isEmpty();
}

int KSCommandAddAndEditViewModel::nameLeft() const
{
    return int(qMax<qsizetype>(0, nameLimit - PerceivedCharacters::count(m_name)));
}

int KSCommandAddAndEditViewModel::promptLeft() const
{
    // The constructor does not cut stored texts, so the count can exceed the limit: 1510
    // characters would give -10 and are shown as 0.
    return int(qMax<qsizetype>(0, promptLimit - PerceivedCharacters::count(m_prompt)));
}

QString KSCommandAddAndEditViewModel::counterText(int left)
{
    return QCoreApplication::translate("KSCommandAddAndEditView", "%1 characters left").arg(left);
}

QString KSCommandAddAndEditViewModel::counterColor(int left)
{
    return left > 0 ? QStringLiteral("mac-text-placeholder") : QStringLiteral("mac-input-error");
}

void KSCommandAddAndEditViewModel::dismissError()
{
    if (!m_showProcessError)
        return;
    m_showProcessError = false;
    Q_EMIT changed();
}

void KSCommandAddAndEditViewModel::commit()
{
    // A second press while the first request runs would send a second request.
    if (m_isProcess || m_showProcessError || !canCommit())
        return;
    // m_isEdit is fixed at construction while m_command turns null when the record is deleted. The
    // form then closes, as there is nothing left to save to.
    if (m_isEdit && !m_command) {
        close();
        return;
    }
    m_isProcess = true;
    Q_EMIT changed();
    QPointer<KSCommandAddAndEditViewModel> self(this);
    if (m_isEdit) {
        m_model.editPrompt(m_command, {m_name, m_prompt}, [self](const std::optional<ServiceError> &error) {
            if (self)
                self->finished(error ? QStringLiteral("Modification save failed.\nPlease try again.")
                                     : QString());
        });
        return;
    }
    // Unlike an edit, a create hands its id or error to handlePromptSaveResult() first, together
    // with the contact, and the form finishes only when that reports back.
    m_model.createPrompt({m_name, m_prompt}, std::nullopt,
                         [self](const std::optional<QString> &id, const std::optional<ServiceError> &error) {
                             if (!self)
                                 return;
                             self->m_model.handlePromptSaveResult(
                                 id, error,
                                 [self](const std::optional<ServiceError> &failure) {
                                     self->finished(
                                         failure ? tr("New command creation failed.\nPlease try again.")
                                                 : QString());
                                 },
                                 self->m_contact);
                         });
}

// An empty text means success. After a failure the request flag is down again, so the same texts
// can be sent once the error is dismissed.
void KSCommandAddAndEditViewModel::finished(const QString &failure)
{
    m_isProcess = false;
    if (failure.isEmpty()) {
        // Listeners see the request as over before the form is asked to close.
        Q_EMIT changed();
        close();
        return;
    }
    m_processError = failure;
    m_showProcessError = true;
    Q_EMIT changed();
}

void KSCommandAddAndEditViewModel::close()
{
    Q_EMIT closeRequested();
}
