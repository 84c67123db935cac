/*
 * Builds the guide's page list from a constant table, translating the texts when it is called.
 * QT_TRANSLATE_NOOP only marks a string for extraction; guideText() does the lookup, and its
 * context name must equal the one in the table or no translation is found.
 */
#include "Models/Guides/NewUserGuideItem.h"

#include <QCoreApplication>

namespace {
struct Page
{
    NUGuideTabType tag;
    const char *title;
    const char *subTitle; // empty: none
    const char *images;
};

// The guide's texts belong to its view's translation context.
constexpr Page kPages[] = {
    {NUGuideTabType::welcome, QT_TRANSLATE_NOOP("NewUserGuideView", "Welcome to Orbel"),
     QT_TRANSLATE_NOOP("NewUserGuideView", "Group chat with AI chatbots or chat with images!"), ""},
    {NUGuideTabType::quickText, QT_TRANSLATE_NOOP("NewUserGuideView", "Quick Text Tools"),
     QT_TRANSLATE_NOOP("NewUserGuideView", "Instantly deal with selected text using Orbel's Quick Actions"),
     "welcome2"},
    {NUGuideTabType::quickAsk, QT_TRANSLATE_NOOP("NewUserGuideView", "Quick Ask Window"),
     QT_TRANSLATE_NOOP("NewUserGuideView", "Ask Orbel AI anything, anytime, anywhere by pressing ⌥ Space"),
     "welcome3"},
    {NUGuideTabType::more, QT_TRANSLATE_NOOP("NewUserGuideView", "Maximize Efficiency with Orbel Today!"), "",
     ""},
};

QString guideText(const char *text)
{
    // An empty entry gives a null string without a lookup, so it stays empty in every language.
    return *text ? QCoreApplication::translate("NewUserGuideView", text) : QString();
}
} // namespace

QList<NewUserGuideItem> NewUserGuideItem::guidePages(const QString &askChord)
{
    QList<NewUserGuideItem> pages;
    // The table's order becomes the list's order, so it has to agree with NUGuide::next(), which
    // the buttons follow.
    for (const Page &page : kPages) {
        // The ids differ from call to call; to match pages of two lists, use the tag.
        pages.append({QUuid::createUuid(), page.tag, guideText(page.title),
                      guideText(page.subTitle).replace(QStringLiteral("%1"), askChord),
                      QString::fromLatin1(page.images)});
    }
    return pages;
}
