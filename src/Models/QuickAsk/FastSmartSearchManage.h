#pragma once

#include "App/Login/AppLoginState.h"
#include "Core/Prompts/PromptTemplate.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Foundation/CurrentValueSubject.h"
#include "Foundation/Keys/HotKeyChord.h"
#include "Foundation/PassthroughSubject.h"
#include "Models/QuickAsk/QuickAskDesktop.h"
#include "Service/Stream/CompletionStream.h"
#include "Service/Stream/CompletionTextResultTextModel.h"
#include "Store/Entities/AIPrompt.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class AppContext;
class DelayScheduler;
class FullChecker;
class GlobalStatus;
class PersistenceController;

// The quick-ask panel's one manager for the run: what the panel shows (page, question, prompt, answer), the
// subjects that carry its keys and scrolling to the views, and the panel's coming and going: the global
// hot key (on its release), the panel's placement, and what closes it (a click in another program, another
// of our windows taking the keyboard, a desktop switch, signing out). Closing never stops an answer.
// `showStatueAskWindow` of the context is the request to show (true) or close (false) the panel, and the
// manager sends its outcome there. Main thread.
class FastSmartSearchManage : public QObject
{
    Q_OBJECT
public:
    enum class PageType { search, result };
    enum class AskStatusType { none, ask, finish };
    enum class ShowStyle { normal, small };

    struct Environment
    {
        AppContext &context;
        GlobalStatus &status;
        PersistenceController &store;
        QuickAskDesktop &desktop;
        DelayScheduler &scheduler;
        // The app manager's full-screen check, which keeps the placed panel; null: none.
        std::function<FullChecker *()> fullChecker;
        // Where answers are asked for (the service client's streaming requests).
        AINetwork::CompletionTransport transport = {};
        // The language a text is best translated into; unset: LanguageCode::suggestedTarget.
        std::function<std::optional<LanguageCode>(const QString &text)> suggestTarget = {};
    };

    // The one model the panel asks.
    static inline const QString answerModel = QStringLiteral("gpt-3.5");

    static constexpr int normalWidth = 660;
    static constexpr int smallWidth = 516;

    explicit FastSmartSearchManage(Environment environment, QObject *parent = nullptr);
    ~FastSmartSearchManage() override;

    // Subscriptions, the global monitor and the hot key; once.
    void start();

    // --- What the panel shows -----------------------------------------------------------------------
    ShowStyle showStyle() const { return m_showStyle; }
    void setShowStyle(ShowStyle style);
    const QString &search() const { return m_search; }
    void setSearch(const QString &text);
    const QString &resultPageInput() const { return m_resultPageInput; }
    void setResultPageInput(const QString &text);
    AIPrompt *aiPrompt() const { return m_aiPrompt; }
    void setAiPrompt(AIPrompt *prompt);
    const std::optional<QString> &resultSearch() const { return m_resultSearch; }
    void setResultSearch(const std::optional<QString> &text);
    PageType pageType() const { return m_pageType; }
    void setPageType(PageType type);
    const std::optional<AINetwork::CompletionText::ResultTextModel> &resultTextModel() const
    {
        return m_resultTextModel;
    }
    void setResultTextModel(const std::optional<AINetwork::CompletionText::ResultTextModel> &model);
    // The y-up rectangle beside which the small panel goes.
    const QRectF &rect() const { return m_rect; }
    void setRect(const QRectF &rect) { m_rect = rect; }
    bool isStartAsk() const { return m_isStartAsk; }
    // The panel's window (null before it is made).
    QObject *panelWindow() const { return m_env.desktop.panelWindow(); }
    // The panel's delays (its views take the same).
    DelayScheduler &scheduler() const { return m_env.scheduler; }
    // Where the panel's views find the app's state (the show request, the guide's flag).
    AppContext &context() const { return m_env.context; }
    GlobalStatus &status() const { return m_env.status; }
    // Whether the last close kept the panel's content for the next showing.
    bool keepsContent() const { return m_cacheWindow; }

    // Keys pressed in the shown panel: up, down, Return and Esc (QuickAskDesktop::KeyCode).
    PassthroughSubject<quint32> keyDownSubject;
    // True while the user scrolls inside the panel.
    CurrentValueSubject<bool> scrollWheelSubject{false};
    CurrentValueSubject<AskStatusType> askStatusType{AskStatusType::none};

    // --- Entry points --------------------------------------------------------------------------------
    // Lets go of a kept panel and clears what it shows; the ask state and a running answer stay.
    void reset();
    // Back to the question page with nothing asked; a running answer is not stopped.
    void backToSearch();
    // Runs the current user's built-in prompt `id` ("-1" .. "-8") on `content` beside `rect` (y up).
    void runPromptByKey(const QString &id, const QString &content, const QRectF &rect);
    // Opens the small panel beside `rect` and asks `prompt` (none: the text itself) on `text`.
    void askWithPrompt(AIPrompt *prompt, const QString &text, const QRectF &rect);
    // The URL route's plain request: reset, then `rect`, `search` and a request to show.
    void openWithSearch(const QRectF &rect, const QString &search);
    // The selection the desktop gave the focused panel (a Wayland session): a non-empty one goes into the
    // question box as the URL route's text does, once (the primary selection keeps old text: one handed
    // over already is not handed again), and not while an answer is running. Esc in the box removes it.
    void handOverSelection(const QString &text);
    // Switches to the result page and marks the ask (`ask` only for a non-empty text).
    void beginAsk(AIPrompt *prompt, const std::optional<QString> &text);
    // Stops a running answer: `finish` on the ask state.
    void stopAnswer();
    // Posts the request for the current question (nothing while one runs or without a question); the
    // answer arrives in `resultTextModel`, and a done record ends the ask with `finish`.
    void requestAnswer();
    // The text sent: the question itself, or the prompt's template filled with it; none without question.
    std::optional<QString> composedPrompt() const;
    // The language name a translate template gets for `text` ("auto": the suggested target's English name,
    // "English" without one; any other stored code: "", so that the code itself is used).
    PromptTemplate::LanguageChoice autoTranslateTarget(const QString &text) const;
    // The language a text is best translated into (the environment's identifier); none for no or empty text.
    std::optional<LanguageCode> suggestedTarget(const std::optional<QString> &text) const;
    // The stream's handler: the first record is the answer so far.
    void receiveAnswer(const QList<AINetwork::CompletionText::ResultTextModel> &records);

    // --- Hot key, toggle and monitors ----------------------------------------------------------------
    void registerHotKey();
    // The registered chord, or none.
    const std::optional<HotKeyChord> &hotKey() const { return m_hotKey; }
    void handleHotKey(quint32 time = 0);
    void toggleWindow(quint32 time = 0);
    bool handleLocalEvent(QuickAskDesktop::LocalEvent event, quint32 key);
    void removeMonitors();
    bool hasLocalMonitor() const { return m_localMonitor; }

    // --- The panel window ----------------------------------------------------------------------------
    void placeFastSmartSearchWindow();
    void keepWindowOnScreen();
    // How wide the root view is for the current style.
    int panelWidth() const { return m_showStyle == ShowStyle::small ? smallWidth : normalWidth; }

Q_SIGNALS:
    // Any of the published fields changed.
    void changed();
    // The answer record was replaced (also by the same record again); `changed` follows.
    void resultTextModelChanged();

private:
    void closePanel();
    void showPanel(quint32 time);
    void installLocalMonitor();
    void clearContent();
    void placeAtRect();
    void placeNormal();
    void endScrollIfIdle(qint64 count);
    void onShowRequest(bool show);
    void onLoginState(AppLoginState state);
    void onFocus(QuickAskDesktop::Focus focus);
    void onMouseUpElsewhere(const QPointF &location);
    bool showing() const;

    Environment m_env;
    bool m_started = false;

    ShowStyle m_showStyle = ShowStyle::normal;
    QString m_search;
    QString m_resultPageInput;
    QPointer<AIPrompt> m_aiPrompt;
    std::optional<QString> m_resultSearch;
    PageType m_pageType = PageType::search;
    std::optional<AINetwork::CompletionText::ResultTextModel> m_resultTextModel;
    QRectF m_rect;
    bool m_cacheWindow = false;
    std::optional<HotKeyChord> m_hotKey;
    bool m_isStartAsk = false;
    QPointer<AINetwork::CompletionStream> m_dataStreamRequest;
    // Tags each request: deliveries of any stream but the latest are dropped (a cancelled stream's last
    // records can arrive after the next ask started).
    quint64 m_streamTag = 0;
    // A digest of the last selection handed over, so that the text itself is not kept for it.
    QByteArray m_handedSelection;
    bool m_localMonitor = false;
    qint64 m_scrollWheelCount = 0;
    QList<int> m_subscriptions;
};
