#pragma once

#include "Store/Engine/ObjectId.h"
#include "Service/ConversationUploadRequest.h"

#include <QObject>

#include <functional>
#include <memory>

class ManagedObjectContext;

// Uploads a conversation that was stored without going through the send path (a kept quick-ask
// exchange), so that the service holds it: on success the session continues the service's conversation
// ("cid") and each uploaded message takes the service's id. A failure is logged and tried again 2 s later,
// at most six attempts in all. Main thread only.
class ConversationUploader : public QObject
{
    Q_OBJECT
public:
    // Runs `work` on the main thread after `delayMs`; tests replace it to step time themselves.
    using Scheduler = std::function<void(int delayMs, std::function<void()> work)>;

    explicit ConversationUploader(ManagedObjectContext *viewContext, QObject *parent = nullptr);

    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }

    // `counter` starts at 0 and is shared by every attempt of one upload; it counts the failures.
    void conversationUpload(const AINetwork::ConversationUpload::RequestModal &request,
                            const ObjectId &session, const std::shared_ptr<int> &counter);

private:
    void applyReply(const ObjectId &sessionId, const QString &cid,
                    const QList<QPair<QString, QString>> &messageIds);

    ManagedObjectContext *m_viewContext;
    Scheduler m_scheduler;
};
