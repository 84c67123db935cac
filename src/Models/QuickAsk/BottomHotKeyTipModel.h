#pragma once

#include "Models/QuickAsk/FastSmartSearchManage.h"

#include <QObject>
#include <QString>

// The decisions of the result page's bottom key hints and of Esc there. Esc acts by the page's state: it
// clears typed text, stops a running answer, goes back to the question page (normal style, nothing asked)
// or closes the panel. "Continue in chat" (Ctrl+J) hands a finished answer with text to the chat engine,
// which keeps it in the default group chat; the panel then selects that chat in the main window, closes and
// brings the main window up. "Run Action" asks the typed text. Main thread.
class BottomHotKeyTipModel : public QObject
{
    Q_OBJECT
public:
    enum class EscType { clearContent, goBack, closeWindow, stop };
    using AskStatusType = FastSmartSearchManage::AskStatusType;
    using ShowStyle = FastSmartSearchManage::ShowStyle;

    static inline const QString chatWithSelectedPeople =
        QStringLiteral("ChatWithSelectedPeopleNotificationName");

    explicit BottomHotKeyTipModel(FastSmartSearchManage &manager, QObject *parent = nullptr);

    // The Esc action for the state: typed text, the ask state, the style and whether a question was asked.
    static EscType chooseEscType(bool typed, AskStatusType status, ShowStyle style, bool asked);
    static QString text(EscType type);

    EscType escType() const { return m_escType; }
    // The field's text after each edit.
    void setRealTimeInput(const QString &text);
    // The hints came on screen.
    void appeared();
    // Esc from the panel's key subject (only on the result page).
    void handleKey(quint32 key);

    // "Continue in chat" shows only for a finished answer with text.
    bool showsContinueInChat() const;
    // "Run Action" needs typed text and no running answer.
    bool runActionEnabled() const;
    // Its hover background shows also while it is disabled, once the last answer has text.
    bool runActionHoverAllowed() const;
    // Hands the exchange over; false (and nothing changed) when it cannot.
    bool continueInChat();
    // Stops following the manager (the page is being replaced).
    void detach();

Q_SIGNALS:
    // The Esc title or what the hints show changed.
    void changed();
    // Empty the page's field.
    void clearInputRequested();

private:
    void recompute();

    FastSmartSearchManage &m_manager;
    QString m_realTimeInput;
    EscType m_escType = EscType::goBack;
    bool m_detached = false;
};
