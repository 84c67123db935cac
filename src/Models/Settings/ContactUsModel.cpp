/*
 * Holds the state of a feedback form and carries it from input to outcome. The setters store a
 * field, lift its warning and signal the change; send checks the fields, hands a snapshot to
 * FeedbackSubmission, and its completion goes through handleSendResult to a timed notice.
 * m_sending spans the time from an accepted send to its result and blocks a second one. Notices
 * end through the scheduler, with a generation counter that tells an outdated timer from the
 * current one.
 */
#include "Models/Settings/ContactUsModel.h"

#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Models/Settings/FeedbackSubmission.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {
Q_LOGGING_CATEGORY(lcContactUs, "orbel.settings.feedback")

// Anchored as a whole: PCRE's "$" alone would also match before a final line break.
const QRegularExpression &emailPattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("[\\p{L}0-9!#$%&'*+\\/=?^_`{|}~-][\\p{L}0-9.!#$%&'*+\\/=?^_`{|}~-]{0,63}"
                           "@[\\p{L}0-9-]+(?:\\.[\\p{L}0-9-]{2,7})*")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The two numbers differ as soon as a character takes several units: an "e" followed by a
// combining accent has length 2 and count 1.
struct Characters
{
    qsizetype length = 0; // in UTF-16 units
    qsizetype count = 0;
};

// The first `limit` characters of `text` as the user sees them: an emoji (a flag, a family joined by
// zero-width joiners) or a letter with its accents is one, never cut apart.
Characters firstCharacters(const QString &text, qsizetype limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    Characters first;
    while (first.count < limit) {
        // A negative result means the end of the text was reached before the limit; length then
        // covers the whole text.
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        first.length = next;
        ++first.count;
    }
    return first;
}
} // namespace

ContactUsModel::ContactUsModel(SettingsStore &standard, std::optional<QString> funcType,
                               std::function<QString()> deviceId, DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_standard(standard)
    , m_funcType(std::move(funcType))
    , m_deviceId(std::move(deviceId))
    , m_scheduler(scheduler)
    , m_email(standard.stringValue(QLatin1String(emailKey)).value_or(QString()))
{
    // The e-mail's reaction runs first, so a remembered e-mail alone is no unsent input.
    m_modified = !m_text.isEmpty();
}

bool ContactUsModel::isValidEmail(const QString &email)
{
    return emailPattern().match(email).hasMatch();
}

QString ContactUsModel::counterText() const
{
    return QStringLiteral("%1/%2").arg(m_characters).arg(maxCharacters);
}

void ContactUsModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    if (!email.isEmpty())
        m_emailIsEmpty = false;
    m_modified = !email.isEmpty();
    Q_EMIT changed();
}

void ContactUsModel::setText(const QString &text)
{
    const Characters first = firstCharacters(text, maxCharacters);
    const QString kept = text.left(first.length);
    // Signalled before the comparison below, because the view may show more than is stored. At
    // 6000 characters, one more typed at the end leaves kept equal to m_text, yet the view still
    // has to drop it.
    if (kept.size() != text.size())
        Q_EMIT textReset(kept);
    if (kept == m_text)
        return;
    m_text = kept;
    m_characters = first.count;
    if (!kept.isEmpty())
        m_inputIsEmpty = false;
    m_modified = !kept.isEmpty();
    Q_EMIT changed();
}

void ContactUsModel::send()
{
    if (m_sending)
        return;
    // The e-mail is checked first and each refusal returns, so one send raises one warning and
    // moves the focus once.
    if (m_email.isEmpty() || !isValidEmail(m_email)) {
        // The flag covers a malformed address as well as an empty one; setEmail lifts it on a
        // changed, non-empty value.
        m_emailIsEmpty = true;
        Q_EMIT changed();
        Q_EMIT emailFocusRequested();
        return;
    }
    if (m_text.isEmpty()) {
        m_inputIsEmpty = true;
        Q_EMIT changed();
        Q_EMIT textFocusRequested();
        return;
    }
    // Stored before the request starts, so the address is remembered even when sending fails.
    m_standard.setValue(QLatin1String(emailKey), m_email);
    m_sending = true;
    Q_EMIT changed();

    FeedbackSubmission::Feedback feedback;
    feedback.functionType = m_funcType.value_or(QString());
    feedback.email = m_email;
    feedback.content = m_text;
    feedback.deviceId = m_deviceId ? m_deviceId() : QString();
    feedback.title = QStringLiteral("[Orbel-Mac] User feedback");
    feedback.images = m_images.join(QLatin1Char(','));
    FeedbackSubmission::submitFeedback(feedback, this, [this](bool success, const std::optional<QString> &message) {
        if (!success)
            qCWarning(lcContactUs) << "sending feedback failed:" << message.value_or(QString());
        handleSendResult(success);
    });
}

void ContactUsModel::handleSendResult(bool success)
{
    // Cleared on both outcomes, or the form could not send again. After a failure the text and
    // pictures stay for another try; after a success only the e-mail stays.
    m_sending = false;
    if (success) {
        m_modified = false;
        m_text.clear();
        m_characters = 0;
        m_images.clear();
        Q_EMIT textReset(m_text);
        Q_EMIT feedbackSent();
        Analytics::log(GAEvent::settings_about_contactus);
    }
    showNotice(success);
}

void ContactUsModel::refusePicture(const QString &message)
{
    m_pictureRefusal = message;
    // Each refusal restarts the time. With refusals at 0 s and 2 s, the first timer fires at 3 s
    // holding 1 while the counter is 2 and does nothing; the second clears the message at 5 s.
    const int mine = ++m_refusalGeneration;
    m_scheduler.schedule(noticeMs, this, [this, mine] {
        if (mine != m_refusalGeneration)
            return;
        m_pictureRefusal.reset();
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

void ContactUsModel::showNotice(bool success)
{
    // Success and failure have separate flags and counters, so the timer of one notice cannot end
    // the other.
    bool &flag = success ? m_success : m_failed;
    int &generation = success ? m_successGeneration : m_failedGeneration;
    flag = true;
    const int mine = ++generation;
    m_scheduler.schedule(noticeMs, this, [this, success, mine] {
        if (mine != (success ? m_successGeneration : m_failedGeneration))
            return;
        (success ? m_success : m_failed) = false;
        Q_EMIT changed();
    });
    Q_EMIT changed();
}
