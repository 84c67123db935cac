#pragma once

#include "Foundation/KSParameter.h"
#include "Widgets/Popover/KSPopContentView.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Shows content in a popover beside an anchor view while `isPresented` is true. The popover closes by
// its rules ("PopViewCloseName") and, unless it is a tip, by Escape pressed in the anchor's window (the
// topmost popover first), which set `isPresented` back to false; the owner follows through
// isPresentedChanged. Lives as long as the anchor; its popover goes with it.
class KSPopViewModeifer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented WRITE setIsPresented NOTIFY isPresentedChanged)
public:
    // Builds a new content widget for each showing; the panel owns it.
    using ContentBuilder = std::function<QWidget *()>;

    KSPopViewModeifer(QWidget *anchor, const KSParameter &parameters, ContentBuilder contentV);
    ~KSPopViewModeifer() override;

    bool isPresented() const { return m_isPresented; }
    void setIsPresented(bool presented);
    const KSParameter &parameters() const { return m_parameters; }

    // The window identifier of a popover of `anchor` with these parameters: the id, or the anchor's
    // address in decimal.
    static QString identifier(const QWidget *anchor, const KSParameter &parameters);
    // The shown panel, null while hidden.
    KSPopContentView *panel() const { return m_panel; }

Q_SIGNALS:
    void isPresentedChanged(bool isPresented);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closesOnEscape(QObject *watched, QEvent *event);
    void update();
    void presentPopover();
    void dismissPopover();
    void onNotification(const QString &name, const QVariant &object);

    QWidget *m_anchor;
    KSParameter m_parameters;
    ContentBuilder m_contentV;
    bool m_isPresented = false;
    bool m_shown = false; // the anchor's mark: a panel was made and not yet dismissed
    QPointer<QWidget> m_watchedWindow;
    QPointer<KSPopContentView> m_panel;
};
