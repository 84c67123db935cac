/*
 * Chooses the sentence shown to the user for a failed chat answer. One table maps service codes to
 * English texts that double as translation keys, and both lookups read it: serverErrorCode tests
 * whether a code is listed, serverErrorText fetches and translates its sentence.
 * serverErrorMessage builds on the two and falls back in steps, from the listed sentence to the
 * error's own text and then to a generic line.
 */
#include "Service/Pipeline/ServerErrorCode.h"

#include <QCoreApplication>
#include <QHash>

namespace {
// Must stay equal to the literal context inside each QT_TRANSLATE_NOOP below. The macro only marks
// a text for extraction, and the lookup at run time goes by this context, so a mismatch would
// leave the texts in English.
const char *const translationContext = "ServerErrorCode";

// The English texts are the translation keys and are shown as they stand.
const QHash<int, const char *> &texts()
{
    // Built once, on the first call. The values are string literals, so the stored pointers stay
    // valid for the whole run. Codes with the same text, such as 1502 and 1505, share one
    // translation.
    static const QHash<int, const char *> table{
        {1101,
         QT_TRANSLATE_NOOP("ServerErrorCode", "Please wait for the AI to finish your previous query first.")},
        {1103, QT_TRANSLATE_NOOP("ServerErrorCode", "No Api Key")},
        {1104, QT_TRANSLATE_NOOP("ServerErrorCode", "Wait ApiKey Timeout")},
        {1108, QT_TRANSLATE_NOOP("ServerErrorCode", "No GPT4 Api Key")},
        {1109,
         QT_TRANSLATE_NOOP("ServerErrorCode", "GPT-4 limit reach due to high load, please try again later")},
        {1110,
         QT_TRANSLATE_NOOP("ServerErrorCode", "GPT limit reach due to high load, please try again later")},
        {1111,
         QT_TRANSLATE_NOOP("ServerErrorCode",
                           "Orbel is too popular now. We are waiting for OpenAI to increase the gpt4 usage "
                           "limit. Please stay tuned and we will be back soon.")},
        {1115, QT_TRANSLATE_NOOP(
                   "ServerErrorCode",
                   "The query may involve sensitive information in your country and cannot be answered.")},
        {1116, QT_TRANSLATE_NOOP("ServerErrorCode", "Failed to query real-time content.")},
        {1119, QT_TRANSLATE_NOOP("ServerErrorCode", "Parsing video data failed")},
        {1120, QT_TRANSLATE_NOOP("ServerErrorCode", "Invalid video subtitles")},
        {1121, QT_TRANSLATE_NOOP("ServerErrorCode", "The subtitles of the video are too long")},
        {1122,
         QT_TRANSLATE_NOOP("ServerErrorCode", "claude limit reach due to high load, please try again later")},
        {1125,
         QT_TRANSLATE_NOOP("ServerErrorCode", "PaLM limit reach due to high load, please try again later")},
        {1126, QT_TRANSLATE_NOOP("ServerErrorCode",
                                 "Due to palm security policy, we are unable to process this request")},
        {1131, QT_TRANSLATE_NOOP("ServerErrorCode",
                                 "image chat limit reach due to high load, please try again later")},
        {1132,
         QT_TRANSLATE_NOOP("ServerErrorCode",
                           "The response was filtered due to the prompt triggering OpenAI\u2019s content "
                           "management policy. Please modify your prompt and retry.")},
        {1501, QT_TRANSLATE_NOOP("ServerErrorCode",
                                 "Openai server is busy. Please switch to Claude during the OpenAl outage.")},
        {1502, QT_TRANSLATE_NOOP("ServerErrorCode", "Openai response timeout")},
        {1503, QT_TRANSLATE_NOOP("ServerErrorCode", "Client stop completion")},
        {1504, QT_TRANSLATE_NOOP(
                   "ServerErrorCode",
                   "Orbel is too popular now. We are waiting for OpenAI to increase the usage limit.  "
                   "Please stay tuned and we will be back soon.")},
        {1505, QT_TRANSLATE_NOOP("ServerErrorCode", "Openai response timeout")},
        {1506, QT_TRANSLATE_NOOP("ServerErrorCode", "Openai stop response")},
        {1507, QT_TRANSLATE_NOOP("ServerErrorCode", "Openai response format error")},
        {1508, QT_TRANSLATE_NOOP("ServerErrorCode", "Langchain no final answer")},
        {1509, QT_TRANSLATE_NOOP("ServerErrorCode", "Claude stop response")},
        {1510, QT_TRANSLATE_NOOP("ServerErrorCode", "Claude response timeout")},
        {1511, QT_TRANSLATE_NOOP("ServerErrorCode", "Claude response timeout")},
        {1512, QT_TRANSLATE_NOOP("ServerErrorCode", "Claude server is busy")},
        {1513, QT_TRANSLATE_NOOP("ServerErrorCode", "Palm stop response")},
        {1514, QT_TRANSLATE_NOOP("ServerErrorCode", "Palm response timeout")},
        {1515, QT_TRANSLATE_NOOP("ServerErrorCode", "Palm server is busy")},
        {1516, QT_TRANSLATE_NOOP("ServerErrorCode", "Get unexpected function call")},
    };
    return table;
}

QString genericText()
{
    // Translated on each call, so a language change takes effect with the next message.
    return QCoreApplication::translate(translationContext, "An error occurred. Please try again later.");
}
} // namespace

ServerErrorCode serverErrorCode(int code)
{
    // The cast gives a named enumerator because the table's keys and the enum's values match; a
    // new code has to be added to both. Gaps count as unknown: 1102 is not listed although 1101
    // and 1103 are.
    return texts().contains(code) ? static_cast<ServerErrorCode>(code) : ServerErrorCode::unknown;
}

QString serverErrorText(ServerErrorCode code)
{
    // unknown has the value 0, which is not a key, so the lookup gives null and the result is an
    // empty string.
    const char *text = texts().value(static_cast<int>(code), nullptr);
    return text ? QCoreApplication::translate(translationContext, text) : QString();
}

QString serverErrorMessage(const std::optional<ServiceError> &error)
{
    if (!error)
        return genericText();
    const ServerErrorCode known = serverErrorCode(error->code);
    if (known != ServerErrorCode::unknown)
        return serverErrorText(known);
    // translate takes UTF-8 bytes. The array is a named variable so that the pointer passed on
    // stays valid during the call.
    const QByteArray domain = error->domain.toUtf8();
    const QString translated = QCoreApplication::translate(translationContext, domain.constData());
    // translate returns its source text when it finds no translation, so a domain with no entry is
    // shown as it came.
    if (!translated.isEmpty())
        return translated;
    // For code 9999 with an empty domain and no translation loaded this gives "An error occurred.
    // Please try again later.:9999".
    return genericText() + QLatin1Char(':') + QString::number(error->code);
}
