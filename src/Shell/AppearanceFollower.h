#pragma once

#include <QObject>

class AppContext;
class DesktopColorScheme;
class QApplication;

// The program's look follows the appearance setting and, while that follows the desktop, the desktop's
// colour scheme as it changes: the application palette, the named colours and style sheets resolved from it,
// and the chats list's theme code change together. The scheme decides light or dark; the desktop's own
// palette is used only while it agrees with it (a desktop style can keep a dark palette after a switch to
// light, or the reverse), else the program's palette of that look.
class AppearanceFollower : public QObject
{
    Q_OBJECT
public:
    AppearanceFollower(QApplication &app, AppContext &context, QObject *parent = nullptr);

private:
    void apply(int mode, bool dark);

    QApplication &m_app;
    DesktopColorScheme *m_scheme;
};
