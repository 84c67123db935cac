#pragma once

#include "Views/Chat/Input/KSChatInputView.h"

#include <QAbstractButton>

class KSHoverMessgaeViewModeifer;

// The send button of a chat input: "sendMsg_disable" while it may not send (dimmed in the dark look),
// "sendMsg_hover" under the pointer, else "sendMsg_nomal", 12 points of room on either side; a tip above it
// names the send key, and follows the setting (the input sets it again whenever the settings announce a
// change).
class KSChatInputView::SendButtonView : public QAbstractButton
{
    Q_OBJECT
public:
    SendButtonView(bool abled, bool hover, bool showTip, bool useDefaultShortCutForSend,
                   QWidget *parent = nullptr);

    bool abled() const { return m_abled; }
    void setAbled(bool abled);
    bool hover() const { return m_hover; }
    bool showTip() const { return m_showTip; }
    bool useDefaultShortCutForSend() const { return m_useDefaultShortCutForSend; }
    void setUseDefaultShortCutForSend(bool useModifier) { m_useDefaultShortCutForSend = useModifier; }

    // The asset the button shows now.
    QString imageName() const;
    // "Send" and the send key: "(Shift+Enter)" with the setting on, else "(Enter)".
    static QString tipText(bool useDefaultShortCutForSend);
    QString tipText() const { return tipText(m_useDefaultShortCutForSend); }
    KSHoverMessgaeViewModeifer *tip() const { return m_tip; }

    QSize sizeHint() const override;

    static constexpr qreal disabledOpacityInTheDark = 0.35;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_abled;
    bool m_hover;
    bool m_showTip;
    bool m_useDefaultShortCutForSend;
    KSHoverMessgaeViewModeifer *m_tip;
};
