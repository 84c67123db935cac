#pragma once

#include "WebPage/Transcript/ChatBridgeCall.h"

#include <QString>
#include <QUrl>

#include <functional>

class WebModel;

// The quick-ask answer page's host side: the page's shared web view (the third program page beside the
// two chat pages, kept for the whole run) and the calls into it. Main thread.
class ResultModel
{
public:
    using BridgeWriter = std::function<void(const ChatBridgeCall &call)>;
    using LinkOpener = std::function<bool(const QUrl &url)>;

    // Made on first use, deleted when the application quits (tests: releasePage()).
    static WebModel *webModel();
    static void releasePage();
    // Page calls go here instead of to the page (tests record them); none: to the page.
    static void setBridgeWriter(BridgeWriter writer);
    // Where clicked links go; by default the desktop opens them.
    static void setLinkOpener(LinkOpener opener);

    void callChatBridge(const ChatBridgeCall &call) const;
    // "light" or "dark", with the page's one interface text.
    void updateTheme(const QString &theme) const;
    // The chat text size cut to whole points; under 11, or not a number, sends nothing.
    void updateFontSize(double size) const;
    // Opens a link of the answer outside the program: only web and mail addresses.
    void openLink(const QString &link) const;
};
