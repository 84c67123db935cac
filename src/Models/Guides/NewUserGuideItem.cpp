#include "Models/Guides/NewUserGuideItem.h"

#include <QCoreApplication>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("NewUserGuideView", text);
}
} // namespace

QList<NewUserGuideItem> NewUserGuideItem::guidePages()
{
    // The quick-ask subtitle names the default hot key whatever the user set; the button shows the user's.
    return {
        {QUuid::createUuid(), NUGuideTabType::welcome, tr("Welcome to Orbel"),
         tr("Group chat with AI chatbots or chat with images!"), QString()},
        {QUuid::createUuid(), NUGuideTabType::quickText, tr("Quick Text Tools"),
         tr("Instantly deal with selected text using Orbel's Quick Actions"), QStringLiteral("welcome2")},
        {QUuid::createUuid(), NUGuideTabType::quickAsk, tr("Quick Ask Window"),
         tr("Ask Orbel AI anything, anytime, anywhere by pressing ⌥ Space"), QStringLiteral("welcome3")},
        {QUuid::createUuid(), NUGuideTabType::more, tr("Maximize Efficiency with Orbel Today!"), QString(),
         QString()},
    };
}
