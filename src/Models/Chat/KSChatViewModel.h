#pragma once

class ChatActions;
class AIDataChatSession;
class AIDataContact;

// The decisions of the main window's chat screen (KSChatView), without widgets.
namespace KSChatViewModel {
// The upper pane (the transcript) keeps at least the chat view's height less this; the input pane can be
// dragged no higher.
constexpr int inputPaneMaximum = 600;

// "The previous context is cleared": the partner has two sessions or more and this one holds no message,
// or, in a group chat, only the greeting the program placed in it.
bool showsClearedContextNotice(const AIDataChatSession *session, const AIDataContact *contact);

// A session left busy although no request for it runs becomes idle and its waiting answers fail. True
// when it was repaired.
bool resetStaleChatStatus(AIDataChatSession *session, ChatActions *chatActions);

// The least height of the upper pane for the chat view's height.
int upperPaneMinimumHeight(int available);
} // namespace KSChatViewModel
