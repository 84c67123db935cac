#pragma once

#include <QWidget>

class ChatActions;
class KSAppHomeView;
class ListViewSelectDispatch;
class PersistenceController;

// The main window: an ordinary window titled "Orbel" with the window manager's decorations, identifier
// "KSAppHomeView", holding the home view. Closing it only hides it; it lives for the rest of the run.
class KSAppHomeWindow : public QWidget
{
    Q_OBJECT
public:
    static inline const QString windowIdentifier = QStringLiteral("KSAppHomeView");
    static constexpr int defaultWidth = 1086;
    static constexpr int defaultHeight = 700;

    KSAppHomeWindow(PersistenceController &store, ChatActions *chatActions, ListViewSelectDispatch &dispatch,
                    QWidget *parent = nullptr);

    KSAppHomeView *homeView() const { return m_homeView; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    KSAppHomeView *m_homeView = nullptr;
};
