// One keystroke in the chat input on a 6,000-character draft with 200 prompts: the editor's edit, the draft
// written into the session, the keyword analysis over every prompt title, the character count and the
// editor's height, and the event-loop turn that follows (the editor's second publication, repaints).
// Target: under 1 ms. The draft ends in a prompt keyword, so each keystroke searches the 200 titles: with
// no title matching (no list), and with only the last title matching (the list shows, so the width of the
// whole text before the caret is measured as well).
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_chatinput
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
constexpr int kPromptCount = 200;
constexpr int kDraftLength = 5999;

struct InputBench
{
    QTemporaryDir dir;
    UserDefaultHelper defaults{dir.filePath(QStringLiteral("std.ini")),
                               dir.filePath(QStringLiteral("group.ini"))};
    AppContext context{defaults};
    GlobalStatus status{defaults.localStorage()};
    PersistenceController store{dir.filePath(QStringLiteral("chat.sqlite")), KestruneModel::model()};
    AIUser *user = nullptr;
    AIDataChatSession *session = nullptr;
    QWidget window;
    KSChatInputView *input = nullptr;

    bool open(const QString &keyword)
    {
        if (!store.load(nullptr))
            return false;
        ManagedObjectContext *view = store.viewContext();
        user = view->insert<AIUser>();
        user->setId(QStringLiteral("bench"));
        for (int i = 0; i < kPromptCount; ++i) {
            auto *prompt = view->insert<AIPrompt>();
            // Titles of several scripts, so the Latin transcription has work to do.
            prompt->setName(i % 3 == 0   ? QStringLiteral("Prompt number %1").arg(i)
                            : i % 3 == 1 ? QStringLiteral("翻译助手 %1").arg(i)
                                         : QStringLiteral("Übersetzung %1").arg(i));
            prompt->setPrompt(QStringLiteral("Do this: "));
            prompt->setInUse(QStringLiteral("<<chat>>"));
            prompt->setSortNumber(i);
            user->addPromptsObject(prompt);
        }
        auto *last = view->insert<AIPrompt>();
        last->setName(QStringLiteral("Lastmatch"));
        last->setInUse(QStringLiteral("<<chat>>"));
        last->setSortNumber(kPromptCount);
        user->addPromptsObject(last);
        auto *bot = view->insert<AIDataChatPeople>();
        bot->setName(QStringLiteral("Writer"));
        bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::gpt4Bot));
        auto *group = view->insert<AIDataChatGroup>();
        group->addPeopleObject(bot);
        session = view->insert<AIDataChatSession>();
        session->setId(QStringLiteral("bench-session"));
        session->setChatRecipient(group);
        // Lines of words, then the keyword typed after "/" at the end.
        QString draft;
        const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog again and again. ");
        while (draft.size() < kDraftLength - keyword.size() - 2)
            draft += draft.size() % 400 < words.size() ? QStringLiteral("\n") + words : words;
        draft = draft.left(kDraftLength - keyword.size() - 2) + QStringLiteral(" /") + keyword;
        session->setInputDraft(draft);
        view->saveData();

        input = new KSChatInputView(ContentInViewType::main, user, session, group, {context, status});
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(input);
        window.resize(640, 320);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        auto *textView = input->editor()->textView();
        textView->setFocus();
        QTextCursor end = textView->textCursor();
        end.movePosition(QTextCursor::End);
        textView->setTextCursor(end);
        QCoreApplication::processEvents();
        return true;
    }
};

void keystrokes(benchmark::State &state, const QString &keyword, bool listShown)
{
    InputBench bench;
    if (!bench.open(keyword)) {
        state.SkipWithError("input not set up");
        return;
    }
    QWidget *textView = bench.input->editor()->textView();
    // One iteration is two keystrokes, a letter that the keyword takes and Backspace: half its time is one.
    for (auto _ : state) {
        QTest::keyClick(textView, Qt::Key_C);
        QCoreApplication::processEvents();
        QTest::keyClick(textView, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
    if (bench.input->model()->showPrompts() != listShown ||
        bench.session->inputDraft().size() != kDraftLength)
        state.SkipWithError("the keystrokes did not do what was meant");
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_KeystrokeNoPromptMatches(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("nomatch"), false);
}

void BM_KeystrokeLastPromptMatches(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("lastmat"), true);
}

BENCHMARK(BM_KeystrokeNoPromptMatches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeLastPromptMatches)->Unit(benchmark::kMicrosecond);
} // namespace
