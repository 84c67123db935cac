/*
 * Holds the built-in prompts and the fixed tables around them, and creates the prompts as stored
 * objects for a user. The tables are tied together by the ids "-1" to "-8": the rows, the id list
 * and the key map each cover all eight, so an added or removed prompt has to be changed in all
 * three. insertDefaultPrompts() turns the rows into objects in row order, and isLocalDefault()
 * recognises such a prompt later by its id and its empty key. Each table is built on first use and
 * handed out by reference, valid until the program ends.
 */
#include "Core/Prompts/DefaultPrompts.h"

#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QtGlobal>

namespace {
// The local prompts' names are keys of the main translation table.
const char *const kNames[] = {
    QT_TRANSLATE_NOOP("Localizable", "Translate"),     QT_TRANSLATE_NOOP("Localizable", "Rewrite"),
    QT_TRANSLATE_NOOP("Localizable", "Explain"),       QT_TRANSLATE_NOOP("Localizable", "Grammar"),
    QT_TRANSLATE_NOOP("Localizable", "Summarize"),     QT_TRANSLATE_NOOP("Localizable", "Formatting"),
    QT_TRANSLATE_NOOP("Localizable", "Explain Codes"), QT_TRANSLATE_NOOP("Localizable", "Q&A"),
};
} // namespace

const QString &DefaultPrompts::formattingTemplate()
{
    // The raw pieces join into a single text, and each but the last ends in a space so that words
    // do not run together. The phrase around ${selection} is also searched for by
    // previousFormattingTemplate(): if its wording changes here, the replacement there finds
    // nothing and both functions return the same text.
    static const QString text = QStringLiteral(
        R"txt(I have a piece of OCR recognized text, the content is """${selection}""", I need you to )txt"
        R"txt(organize the format, remove irrelevant symbols to the context, but retain all possible key )txt"
        R"txt(information. Please strictly judge the format based on the content of the text and use the )txt"
        R"txt(corresponding format only if the format must be clearly judged, such as pure text, article )txt"
        R"txt(paragraphs, tables, code, formulas, etc., and organize them according to the corresponding )txt"
        R"txt(format otherwise use the common text format, please pay special attention not to lose any )txt"
        R"txt(key information, including but not limited to numbers, dates, names, titles, headers, etc. )txt"
        R"txt(If the content is program code, you can remove redundant characters such as line numbers )txt"
        R"txt(based on the context to ensure that the code can run normally. Unless it is certain that )txt"
        R"txt(the completion of missing content is very accurate, do not automatically add titles, you )txt"
        R"txt(do not need to repeat my requirements in your answer and directly return the required )txt"
        R"txt(results without introducing your words, the returned results use the Markdown format.)txt");
    return text;
}

const QString &DefaultPrompts::previousFormattingTemplate()
{
    // Derived from the current template so that the two differ in one phrase only: ${selection}
    // between three quotes becomes ${text} between six. The lambda runs once, when the static is
    // first initialised.
    static const QString text = [] {
        QString previous = formattingTemplate();
        previous.replace(QStringLiteral(R"(the content is """${selection}""", )"),
                         QStringLiteral(R"(the content is """"""${text}"""""", )"));
        return previous;
    }();
    return text;
}

const QList<DefaultPrompts::Row> &DefaultPrompts::defaultPrompts()
{
    // The order matters: insertDefaultPrompts() numbers the rows from the top, so Translate gets
    // the highest sort number and Q&A the lowest. The ids are not in numeric order and must not be
    // sorted. The third value is the bar pin, which only Translate has.
    static const QList<Row> rows{
        {QStringLiteral("-6"), QString::fromLatin1(kNames[0]), true,
         QStringLiteral("Translate the following content to %@ language")},
        {QStringLiteral("-5"), QString::fromLatin1(kNames[1]), false,
         QStringLiteral("Rewrite the following content")},
        {QStringLiteral("-4"), QString::fromLatin1(kNames[2]), false,
         QStringLiteral("Explain the following content")},
        {QStringLiteral("-3"), QString::fromLatin1(kNames[3]), false,
         QStringLiteral("Correct this to standard English")},
        {QStringLiteral("-1"), QString::fromLatin1(kNames[4]), false,
         QStringLiteral("Summarize this for a second-grade student")},
        {QStringLiteral("-8"), QString::fromLatin1(kNames[5]), false, formattingTemplate()},
        {QStringLiteral("-2"), QString::fromLatin1(kNames[6]), false,
         QStringLiteral("Explain the following codes")},
        {QStringLiteral("-7"), QString::fromLatin1(kNames[7]), false, QStringLiteral("Answer this question")},
    };
    return rows;
}

const QStringList &DefaultPrompts::defaultPromptIds()
{
    // The same eight ids as in the rows but in another sequence, with "-8" last instead of sixth.
    // The membership test in isLocalDefault() does not depend on the order.
    static const QStringList ids{QStringLiteral("-6"), QStringLiteral("-5"), QStringLiteral("-4"),
                                 QStringLiteral("-3"), QStringLiteral("-1"), QStringLiteral("-2"),
                                 QStringLiteral("-7"), QStringLiteral("-8")};
    return ids;
}

const QHash<QString, QString> &DefaultPrompts::defaultKeysByUniqueId()
{
    // Links each local id to the key used for the same kind of prompt in defaultKeyOrders(). Key
    // and displayed name can differ: "-5" is named Rewrite, but its key is "improve_writing".
    static const QHash<QString, QString> keys{
        {QStringLiteral("-6"), QStringLiteral("translate")},
        {QStringLiteral("-5"), QStringLiteral("improve_writing")},
        {QStringLiteral("-4"), QStringLiteral("explain_this")},
        {QStringLiteral("-3"), QStringLiteral("fix_spelling_grammar")},
        {QStringLiteral("-1"), QStringLiteral("summarize")},
        {QStringLiteral("-2"), QStringLiteral("explain_codes")},
        {QStringLiteral("-7"), QStringLiteral("answer_this_question")},
        {QStringLiteral("-8"), QStringLiteral("formatting")},
    };
    return keys;
}

const QHash<QString, QStringList> &DefaultPrompts::defaultKeyOrders()
{
    // One ordered key list per scene. The lists also hold keys that belong to no local row, such
    // as "blog_post", so a lookup from key to local prompt may find nothing. The reverse happens
    // as well: "formatting" is in none of the three lists. A key may stand at a different place in
    // each scene; "translate" is second in chat and fourth in write.
    static const QHash<QString, QStringList> orders{
        {QStringLiteral("chat"),
         {QStringLiteral("explain_this"), QStringLiteral("translate"), QStringLiteral("summarize"),
          QStringLiteral("improve_writing"), QStringLiteral("fix_spelling_grammar"),
          QStringLiteral("answer_this_question"), QStringLiteral("explain_codes"),
          QStringLiteral("find_action_items"), QStringLiteral("make_shorter"), QStringLiteral("make_longer"),
          QStringLiteral("simplify_language"), QStringLiteral("change_tone"),
          QStringLiteral("brainstorm_about"), QStringLiteral("outline"), QStringLiteral("blog_post")}},
        {QStringLiteral("read"),
         {QStringLiteral("explain_this"), QStringLiteral("translate"), QStringLiteral("summarize"),
          QStringLiteral("answer_this_question"), QStringLiteral("explain_codes"),
          QStringLiteral("find_action_items")}},
        {QStringLiteral("write"),
         {QStringLiteral("improve_writing"), QStringLiteral("continue_writing"),
          QStringLiteral("fix_spelling_grammar"), QStringLiteral("translate"), QStringLiteral("make_shorter"),
          QStringLiteral("make_longer"), QStringLiteral("simplify_language"), QStringLiteral("change_tone"),
          QStringLiteral("outline"), QStringLiteral("brainstorm_about"), QStringLiteral("blog_post")}},
    };
    return orders;
}

QList<AIPrompt *> DefaultPrompts::insertDefaultPrompts(AIUser *user, ManagedObjectContext *context)
{
    // Without a user or a context the list comes back empty and nothing is created. Rows already
    // present are not looked for, so each call adds a full set, and the caller has to decide
    // whether one is needed. No save is made here either.
    QList<AIPrompt *> inserted;
    if (!user || !context)
        return inserted;
    // One reading of the clock for all rows: read per row, a millisecond passing between two rows
    // would mix up their order.
    const double milliseconds = Store::now() * 1000;
    // Counts down from 8 to 1 so that earlier rows get larger numbers. With a clock reading of
    // 1000000, the first row gets sort number 1000008 and bar index 8, the last 1000001 and 1.
    qint64 n = defaultPrompts().size();
    for (const Row &row : defaultPrompts()) {
        auto *prompt = context->insert<AIPrompt>();
        prompt->setUniqueId(row.uniqueId);
        prompt->setName(row.name);
        prompt->setPrompt(row.prompt);
        prompt->setStatus(QStringLiteral("Valid"));
        prompt->setHide(false);
        prompt->setBarPin(row.barPin);
        // Offered in chat, so the lists that select by scene show them.
        prompt->setInUse(AIPrompt::rawValue(AIPrompt::PromptUseScene::chat));
        prompt->setSortNumber(milliseconds + double(n));
        user->addPromptsObject(prompt);
        prompt->setBarSortIndex(n);
        // Both numbers of a row use the same n, so this step has to come after setBarSortIndex().
        --n;
        inserted.append(prompt);
    }
    return inserted;
}

bool DefaultPrompts::isLocalDefault(const AIPrompt &prompt)
{
    return isLocalDefault(prompt.uniqueId(), prompt.key());
}

bool DefaultPrompts::isLocalDefault(const QString &uniqueId, const QString &key)
{
    // Both conditions are needed: "-6" with an empty key is a local default, "-6" with the key
    // "translate" is not, and neither is an id outside the list. insertDefaultPrompts() sets no
    // key, so giving its prompts one there would make this test fail for them.
    return key.isEmpty() && defaultPromptIds().contains(uniqueId);
}
