#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

// What the main window's more menu offers and does. The entries lead out of the main window: the invite
// window, the browser extension, the what's-new guide, the rating prompt and the contact form. An entry
// whose window is not registered is left out. Choosing one runs it, logs its event (after the call) and
// closes the menu.
class KSHomeLeftMoreMenu
{
    Q_DECLARE_TR_FUNCTIONS(KSHomeLeftMoreMenu)
public:
    enum class Entry { invite, browserExtension, whatsNew, rating, contactUs };

    // The windows the entries open; an empty one hides its entry.
    struct Links
    {
        std::function<void()> showInviteWindow;
        // The extension asked for its state; its guide when it is not enabled.
        std::function<void()> openBrowserExtension;
        std::function<void()> showWhatsNewGuideWindow;
        // Asks for a rating now (the alert form).
        std::function<void()> showRatingPrompt;
        // The contact form, told where it was opened from.
        std::function<void(const QString &source)> showContactUs;
    };

    explicit KSHomeLeftMoreMenu(Links links);

    // The entries top to bottom; a divider follows the invite entry.
    QList<Entry> entries() const;
    static QString text(Entry entry);
    static QString image(Entry entry);
    // Runs the entry, logs its event, then calls `close`.
    void choose(Entry entry, const std::function<void()> &close) const;

    // The panel's border: 1 point in the dark look (appearance 1, or 2 with a dark desktop), else none.
    static qreal borderWidth(int appearance, bool systemDark);

private:
    Links m_links;
};
