#pragma once

#include "App/TabIndex.h"

#include <QObject>

class AppContext;

// What the main window's left column does with its two switches: the side bar's and the text tools'. A
// change by the user marks the switch as touched (true under its key, whichever way it went), moves it,
// hands the value to the app context and logs it. While mirroring, both switches follow the context, so a
// change made elsewhere (the settings window, or the context turning the text tools off again for lack of
// permission) moves them too. The red dot beside "Text tools" stays until the text tools are first reported
// on during the model's life.
class KSHomeLeftModel : public QObject
{
    Q_OBJECT
public:
    explicit KSHomeLeftModel(AppContext &context, QObject *parent = nullptr);
    ~KSHomeLeftModel() override;

    bool orbelOpend() const { return m_orbelOpend; }
    bool openTextTool() const { return m_openTextTool; }
    bool showOpenTextToolRedDot() const { return m_showOpenTextToolRedDot; }

    // The user flipped a switch.
    void changeOrbelOpend(bool value);
    void changeOpenTextTool(bool value);

    // Following the context's switches: from the column's show to its hide.
    void startMirroring();
    void stopMirroring();

    // A click on a tab button, also on the selected one.
    static void logTabClick(TabIndex tab);

Q_SIGNALS:
    void changed();

private:
    void setOrbelOpend(bool value);
    void setOpenTextTool(bool value);

    AppContext &m_context;
    bool m_orbelOpend = true;
    bool m_openTextTool = false;
    bool m_showOpenTextToolRedDot = false;
    int m_textToolSubscription = -1;
    int m_orbelSubscription = -1;
};
