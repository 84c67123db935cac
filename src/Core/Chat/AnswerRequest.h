#pragma once

#include "Core/Chat/AIChatMessage.h"
#include "Core/Chat/AnswerSaveThrottle.h"
#include "Core/Chat/ChatSend.h"
#include "Store/Engine/ObjectId.h"
#include "Service/Stream/CompletionTextResultTextModel.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class ChatAnswerWriter;
class ManagedObjectContext;

namespace AINetwork {
class CompletionStream;
}

// One request of the chat engine, from the call to the end of its stream: the send (its store objects
// kept by id, so that it can wait for a later turn), the stored question and its waiting answers, the
// request's answer writer, the running stream (its cancel action) and the engine's own copy of the
// answers while they stream. Main thread.
class AnswerRequest
{
public:
    enum class Turn {
        newQuestion,  // a new question is stored and answered
        sameQuestion, // the send's `searchObj` is answered, as a send
        answerAgain,  // the send's `searchObj` is answered again (AIChatManage::reAnswer)
    };

    AnswerRequest(const ChatSend &send, Turn turn);
    ~AnswerRequest();

    // Loads the send's store objects back from `view`; false when the session is gone.
    bool reload(ManagedObjectContext *view);
    // Stops the stream, if it still runs.
    void cancel();

    // The question's service id, from the first update that carries one; none after that.
    std::optional<QString> takeQuestionId(const QList<AINetwork::CompletionText::ResultTextModel> &changes);
    // Grows the copy of the answers by what one step of the stream changed: true when the step finishes or
    // fails an answer. The texts grow in place: nothing else may share them.
    bool grow(const QList<AINetwork::CompletionText::ResultTextModel> &changes);
    const QList<AIChatMessage> &values() const { return m_values; }

    ChatSend send;
    const Turn turn;
    const QString sessionId;
    ObjectId question;
    // The waiting answer of each model id.
    QHash<QString, ObjectId> answers;
    std::shared_ptr<ChatAnswerWriter> writer;
    QPointer<AINetwork::CompletionStream> stream;
    AnswerSaveThrottle throttle;
    // An update of this request could not be written: its answers failed in the view, nothing more is read.
    bool saveFailed = false;

private:
    ObjectId m_session;
    QList<ObjectId> m_recipients;
    ObjectId m_searchObj;
    ObjectId m_prompt;
    bool m_questionIdTaken = false;
    QList<AIChatMessage> m_values;
};
