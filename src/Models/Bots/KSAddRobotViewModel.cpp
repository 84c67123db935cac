/*
 * Holds the bot editor's form and carries it to the service, then into the store. The setters cut
 * and keep the text, and saveBot sends an update or a create whose reply returns to
 * applyUpdateResult or applyCreateResult. An accepted edit is written onto the record behind
 * m_bot, while a new bot is inserted in a background context and then selected on the main thread,
 * found again by its object id. m_isProcess and m_isUploadImage are raised before a request leaves
 * and lowered first when its reply is applied, which is what keeps the button shut in between.
 */
#include "Models/Bots/KSAddRobotViewModel.h"

#include "Core/Bots/BotsLog.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Foundation/Text/PerceivedCharacters.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
// The profile card's chatNow posts the same name as a literal, so a change here needs one there.
const QString switchToChatViewName = QStringLiteral("SwitchToChatViewName");

// Never negative: with a limit of 200, a text of 195 perceived characters leaves 5 and one of 203
// leaves 0. The second can happen because loadBot takes a bot's texts uncut.
int leftOf(const QString &text, int limit)
{
    return int(qMax<qsizetype>(0, limit - PerceivedCharacters::count(text)));
}

// Translated at each call under the view's context, so these strings are looked up among the
// entries of KSAddRobotView.
QString text(const char *source)
{
    return QCoreApplication::translate("KSAddRobotView", source);
}

// "from" is "edit" for a failed create too; only the type, "update" or "addRobot", tells the two
// apart.
void logFailure(const QString &type, const ServiceError &error)
{
    Analytics::log(GAEvent::Network_sync_error, QVariantMap{{QStringLiteral("type"), type},
                                                            {QStringLiteral("error"), error.domain},
                                                            {QStringLiteral("from"), QStringLiteral("edit")}});
}

// An http or https address with a host; anything else is no avatar.
std::optional<QUrl> avatarAddress(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QUrl address(*text, QUrl::StrictMode);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return address;
}

AvatarObj placeholder()
{
    return AvatarObj::name(KSAddRobotViewModel::placeholderAvatar);
}
} // namespace

// The avatar and the chooser's mark start at the placeholder here because loadBot leaves both
// alone for a new bot.
KSAddRobotViewModel::KSAddRobotViewModel(AIDataChatPeople *bot, const BotEditorEnvironment &environment,
                                         QObject *parent)
    : QObject(parent)
    , m_bot(bot)
    , m_environment(environment)
    , m_avatar(placeholder())
    , m_selectName(placeholderAvatar)
{
    // Cancel follows the bots tab's command.
    if (m_environment.selectDispatch)
        connect(m_environment.selectDispatch, &ListViewSelectDispatch::commandChanged, this,
                &KSAddRobotViewModel::changed);
    // Nobody can be connected yet, so the signal from this first load reaches no one: the host
    // reads the getters once before it relies on changed.
    loadBot();
}

void KSAddRobotViewModel::loadBot()
{
    if (m_bot) {
        // A bot without an avatar shows the placeholder, which does not count as an edit because
        // m_editAvatar is not raised.
        m_avatar = m_bot->avatar().value_or(placeholder());
        m_prompt = m_bot->prompt();
        m_signature = m_bot->signature();
        m_name = m_bot->name();
        // The originals are the baseline canSave compares an edit with; a new bot needs none, so
        // the other branch does not touch them.
        m_originalName = m_name;
        m_originalPrompt = m_prompt;
        m_originalSignature = m_signature;
        m_isEdit = true;
    } else {
        m_isEdit = false;
        m_name.clear();
        m_prompt.clear();
        m_signature.clear();
    }
    Q_EMIT changed();
}

// Compares after cutting: with 200 characters held, a 201st typed at the end cuts back to the same
// text and emits nothing. The form therefore has to read name() back after the call instead of
// waiting for changed.
void KSAddRobotViewModel::setName(const QString &name)
{
    const QString cut = PerceivedCharacters::left(name, nameLimit);
    if (cut == m_name)
        return;
    m_name = cut;
    Q_EMIT changed();
}

// Ending on an unchanged text also stops the round trip in which a form writes the signalled text
// back into its field and calls this again.
void KSAddRobotViewModel::setSignature(const QString &signature)
{
    const QString cut = PerceivedCharacters::left(signature, textLimit);
    if (cut == m_signature)
        return;
    m_signature = cut;
    Q_EMIT changed();
}

void KSAddRobotViewModel::setPrompt(const QString &prompt)
{
    const QString cut = PerceivedCharacters::left(prompt, textLimit);
    if (cut == m_prompt)
        return;
    m_prompt = cut;
    Q_EMIT changed();
}

int KSAddRobotViewModel::nameLeft() const
{
    return leftOf(m_name, nameLimit);
}

int KSAddRobotViewModel::signatureLeft() const
{
    return leftOf(m_signature, textLimit);
}

int KSAddRobotViewModel::promptLeft() const
{
    return leftOf(m_prompt, textLimit);
}

QString KSAddRobotViewModel::counterText(int left)
{
    // The number goes in after the translation, so a translated text may place it anywhere.
    return text("%1 characters left").arg(left);
}

// The colour turns at zero itself: 1 left is still the placeholder colour, 0 is the error colour.
QString KSAddRobotViewModel::counterColor(int left)
{
    return left > 0 ? QStringLiteral("mac-text-placeholder") : QStringLiteral("mac-input-error");
}

// Tests the kind as well as the payload, so an uploaded address never shows the label, while
// picking the placeholder again in the chooser brings it back.
bool KSAddRobotViewModel::showsChangeAvatarLabel() const
{
    return m_avatar.kind() == AvatarObj::Kind::name && m_avatar.payload() == placeholderAvatar;
}

void KSAddRobotViewModel::setSelectName(const QString &name)
{
    m_selectName = name;
    m_avatar = AvatarObj::name(name);
    // Raised without comparing the names, so picking the image already shown still makes an edit
    // savable.
    m_editAvatar = true;
    Q_EMIT changed();
}

// Name and prompt are required, the signature is not. For an edit the texts are compared with
// their originals, so typing a change and taking it back makes the form unsavable again; a changed
// avatar stays a change.
bool KSAddRobotViewModel::canSave() const
{
    if (m_name.isEmpty() || m_prompt.isEmpty())
        return false;
    if (!m_isEdit)
        return true;
    return m_editAvatar || m_name != m_originalName || m_prompt != m_originalPrompt ||
           m_signature != m_originalSignature;
}

// A running upload holds the button as well, since a request sent now would go out without the
// avatar the upload is about to bring.
bool KSAddRobotViewModel::canPress() const
{
    return canSave() && !m_isProcess && !m_isUploadImage;
}

// Only the flag falls and the message text stays. Until it falls, saveBot ignores presses.
void KSAddRobotViewModel::dismissError()
{
    if (!m_showProcessError)
        return;
    m_showProcessError = false;
    Q_EMIT changed();
}

bool KSAddRobotViewModel::showsCancel() const
{
    // Without a dispatcher there is no bots tab command to follow, so Cancel is offered.
    if (!m_environment.selectDispatch)
        return true;
    return m_environment.selectDispatch->commandForTab(TabIndex::contact).kind() !=
           ListViewSelectDispatch::DispatchCommand::Case::create;
}

// Goes back to the bot's page only if the tab is editing this very bot; otherwise the tab's
// selection is left as it is. The selection comes before closeRequested, because the host may take
// the editor down on that signal.
void KSAddRobotViewModel::closeEditor()
{
    ListViewSelectDispatch *dispatch = m_environment.selectDispatch;
    if (m_isEdit && m_bot && dispatch && dispatch->editingContact(TabIndex::contact) == m_bot)
        dispatch->select(m_bot, TabIndex::contact);
    Q_EMIT closeRequested();
}

// Decides between update and create for an edit. A bot with neither id has nothing the service
// could update, so it is sent as a create, and applyCreateResult then writes the reply onto the
// same record.
bool KSAddRobotViewModel::hasServiceIdentity() const
{
    return m_bot && (!m_bot->botId().isEmpty() || m_bot->systemRobotId().has_value());
}

void KSAddRobotViewModel::saveBot()
{
    // A second press while a request or an upload runs would send a second request.
    if (!canPress() || m_showProcessError)
        return;
    if (m_isEdit && !m_bot) {
        // The edited bot went away while the form was open.
        closeEditor();
        return;
    }
    // Must be raised before sending: sendUpdate can fail at once, without a request, and
    // applyUpdateResult then lowers the flag within this call. Raised afterwards it would stay up
    // and block the button.
    m_isProcess = true;
    Q_EMIT changed();
    if (m_isEdit && hasServiceIdentity())
        sendUpdate();
    else
        sendCreate();
}

void KSAddRobotViewModel::sendUpdate()
{
    // The request carries the form's values; the record keeps its own until the service accepts them. A
    // scratch context of this thread holds the edited copy the request is built from, and is dropped unsaved.
    std::unique_ptr<ManagedObjectContext> scratch =
        m_environment.store ? m_environment.store->newBackgroundContext() : nullptr;
    auto *copy = scratch ? scratch->object<AIDataChatPeople>(m_bot->objectID()) : nullptr;
    // The reply may come after the editor is gone; the guarded pointer turns it into nothing then.
    QPointer<KSAddRobotViewModel> self(this);
    auto completion = [self](const std::optional<BotRequests::Robot> &record,
                             const std::optional<ServiceError> &error) {
        if (self)
            self->applyUpdateResult(record, error);
    };
    if (!copy) {
        // Takes the same road as a refused request, so the busy flag falls, the failure is logged
        // and the fixed text shows.
        completion(std::nullopt, ServiceError{QStringLiteral("The bot is not stored"), -200});
        return;
    }
    copy->setName(m_name);
    copy->setPrompt(m_prompt);
    copy->setSignature(m_signature);
    copy->setAvatar(m_avatar);
    // The scratch context ends with this function, so the request has to read what it needs from
    // the copy before updateRobot returns.
    BotRequests::updateRobot(*copy, this, completion);
}

void KSAddRobotViewModel::sendCreate()
{
    QPointer<KSAddRobotViewModel> self(this);
    BotRequests::createRobot(m_name, m_signature, m_prompt, m_avatar, this,
                             [self](const std::optional<BotRequests::Robot> &record,
                                    const std::optional<ServiceError> &error) {
                                 if (self)
                                     self->applyCreateResult(record, error);
                             });
}

// Leaves the form's values alone, so the user can dismiss the message and press again.
void KSAddRobotViewModel::fail(const QString &message)
{
    m_processError = message;
    m_showProcessError = true;
    Q_EMIT changed();
}

void KSAddRobotViewModel::applyUpdateResult(const std::optional<BotRequests::Robot> &record,
                                            const std::optional<ServiceError> &error)
{
    // Lowered before anything else, so each changed below already shows the button free.
    m_isProcess = false;
    if (error) {
        logFailure(QStringLiteral("update"), *error);
        fail(text("Save failed, please try again."));
        return;
    }
    // Code 0 without a record is an acceptance too: the edit is saved.
    saveEditedBot(record);
    if (record && m_bot && m_environment.selectDispatch)
        m_environment.selectDispatch->select(m_bot, TabIndex::contact);
    // The state is announced before the close, after which the host may no longer keep this
    // object.
    Q_EMIT changed();
    Q_EMIT closeRequested();
}

void KSAddRobotViewModel::saveEditedBot(const std::optional<BotRequests::Robot> &record)
{
    // The record can vanish while the request runs; there is nothing left to write to then.
    if (!m_bot)
        return;
    m_bot->setName(m_name);
    m_bot->setPrompt(m_prompt);
    m_bot->setSignature(m_signature);
    m_bot->setAvatar(m_avatar);
    // The index and the digest are derived from the values set above, so they have to follow them;
    // moved up, they would describe the old name and texts.
    m_bot->setLatinIndexedName(Store::latinIndexedName(m_name));
    m_bot->setAbstract(m_bot->contentDigest());
    if (record) {
        m_bot->setBotId(QString::number(record->botId));
        // The editor's create sends local_id 0: a number the bot has stays.
        if (record->localId > 0 || m_bot->localId().isEmpty())
            m_bot->setLocalId(QString::number(record->localId));
        // The time, like the ids, is the service's and not this machine's, so it is only set when
        // a record came.
        m_bot->setModifyTime(double(record->updateTime));
        m_bot->setCreatorNum(record->creator);
        m_bot->setSaved(true);
    }
    if (ManagedObjectContext *context = m_bot->managedObjectContext())
        context->saveData();
}

void KSAddRobotViewModel::applyCreateResult(const std::optional<BotRequests::Robot> &record,
                                            const std::optional<ServiceError> &error)
{
    m_isProcess = false;
    if (error) {
        fail(text("Creation failed, please try again."));
        logFailure(QStringLiteral("addRobot"), *error);
        return;
    }
    // The new bot's service id comes only with the record, so without one nothing is stored and
    // the form stays open with its values.
    if (!record) {
        Q_EMIT changed();
        return;
    }
    if (m_isEdit) {
        // A bot of the user never stored at the service: the service's copy is this record, not a second one.
        saveEditedBot(record);
        if (m_bot && m_environment.selectDispatch)
            m_environment.selectDispatch->select(m_bot, TabIndex::contact);
        Q_EMIT changed();
        Q_EMIT closeRequested();
        return;
    }
    storeCreatedBot(*record);
}

// Copies everything the task needs into locals first. The task runs in another context, where
// neither the user object nor the form may be touched, and the form is emptied below while the
// task may still be running.
void KSAddRobotViewModel::storeCreatedBot(const BotRequests::Robot &record)
{
    if (!m_environment.store || !m_environment.user)
        return;
    const ObjectId user = m_environment.user->objectID();
    const QString name = m_name;
    const QString prompt = m_prompt;
    const QString signature = m_signature;
    const AvatarObj avatar = m_avatar;
    const BotEditorEnvironment environment = m_environment;
    m_environment.store->performBackgroundTask([=](ManagedObjectContext &context) {
        auto *bot = context.insert<AIDataChatPeople>();
        bot->setId(Store::newUuid());
        bot->setAvatar(avatar);
        bot->setName(name);
        bot->setPrompt(prompt);
        bot->setSignature(signature);
        bot->setLatinIndexedName(Store::latinIndexedName(name));
        bot->setAbstract(bot->contentDigest());
        // One reading for both times, so the new bot's creation and last chat are exactly equal.
        const double now = Store::now();
        bot->setCreationTime(now);
        bot->setRecentChatTime(now);
        bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::rolePlayBot));
        bot->setSource(SourceObj(SourceObj::Source::customAdd));
        bot->setBotId(QString::number(record.botId));
        bot->setCreatorNum(record.creator);
        bot->setModifyTime(double(record.updateTime));
        bot->setSaved(true);
        // The user is fetched again by id, as an object of this task's context; one from the view
        // context could not be linked to the new bot.
        auto *owner = context.object<AIUser>(user);
        if (owner)
            owner->addContactsObject(bot);
        bot->setAdd(true);
        StoreError failure;
        // Without the owner nothing is saved, so no bot is left in the store outside the user's
        // contacts.
        const bool saved = owner && context.saveData(&failure);
        // Only these plain values leave the task; the bot object belongs to its context and must
        // not be used on the main thread.
        const ObjectId created = bot->objectID();
        const QString id = bot->id();
        // qApp lives on the main thread, so the settings, the notification and the selection are
        // handled there. Running only after the save attempt, it can find the bot in the store.
        QMetaObject::invokeMethod(qApp, [=] {
            if (!saved) {
                // The next sync brings the bot in from the service.
                qCWarning(lcBots).noquote() << "new bot not stored:" << failure.message;
                return;
            }
            if (environment.defaults)
                environment.defaults->saveLastChatRobotID(id);
            NotificationCenter::shared().post(switchToChatViewName);
            ManagedObjectContext *view = environment.store->viewContext();
            // The view context's own object for the same id. If it cannot be had, the chat view is
            // still switched to but no bot is selected.
            auto *stored = view ? view->object<AIDataChatPeople>(created) : nullptr;
            if (stored && environment.selectDispatch)
                environment.selectDispatch->select(stored, TabIndex::chat);
        });
    });
    // The editor closes without waiting for the store; one that stays (embedded) starts a new bot afresh.
    m_name.clear();
    m_signature.clear();
    m_prompt.clear();
    m_avatar = placeholder();
    m_selectName = placeholderAvatar;
    m_editAvatar = false;
    Q_EMIT changed();
    Q_EMIT closeRequested();
}

void KSAddRobotViewModel::chooseImageSource(int choice)
{
    if (choice == 1)
        Q_EMIT systemImageRequested();
    else if (choice == 0)
        Q_EMIT photoRequested();
}

void KSAddRobotViewModel::uploadAvatar(const QByteArray &png)
{
    if (m_isUploadImage)
        return;
    // Raised before the request, so a second photo is ignored and canPress is false until
    // takeUploadedAvatar runs.
    m_isUploadImage = true;
    Q_EMIT changed();
    QPointer<KSAddRobotViewModel> self(this);
    BotRequests::uploadAvatar(png, this,
                              [self](const std::optional<QString> &address, const std::optional<ServiceError> &error) {
                                  if (self)
                                      self->takeUploadedAvatar(address, error);
                              });
}

// A usable address wins even when an error comes with it, and the error is shown only if there is
// none. With neither, the avatar stays as it was and only the busy flag changes.
void KSAddRobotViewModel::takeUploadedAvatar(const std::optional<QString> &address,
                                             const std::optional<ServiceError> &error)
{
    m_isUploadImage = false;
    if (const std::optional<QUrl> url = avatarAddress(address)) {
        m_avatar = AvatarObj::url(*url);
        m_editAvatar = true;
    } else if (error) {
        fail(text("Image upload failed,\nplease try again"));
        return;
    }
    Q_EMIT changed();
}
