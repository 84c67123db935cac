#pragma once

#include <QString>

// Every settings key of the app shell, the store and the service client, as the stores hold them.
// "std" = standard settings, "group" = the app-group suite shared with the helper program.
namespace SettingsKeys {
inline const QString appStateKey = QStringLiteral("appStateKey");                  // std, int 0..2
inline const QString orbelUnEnabled = QStringLiteral("orbelUnEnabled");            // std, bool
inline const QString textToolLocalSwitch = QStringLiteral("TextToolLoaclSwitch");  // std, bool
inline const QString textToolBlackList = QStringLiteral("textToolBlackList");      // std, map id -> name
inline const QString textToolNew = QStringLiteral("textToolNew");                  // std, int
inline const QString moreItemTagClicked = QStringLiteral("more_item_tag_clicked"); // std, bool
inline const QString guideViewKey = QStringLiteral("guideViewKey");                // std
inline const QString whatsNewViewKey = QStringLiteral("whatsNewViewKey2.2.1");     // std, bool
inline const QString openLaunchTimes = QStringLiteral("openLaunchTimes");          // std, int
inline const QString guideViewSafari = QStringLiteral("KSGuideView_Safari");       // std, bool
inline const QString iconPined = QStringLiteral("icon_pined");                     // std, bool, true
inline const QString iconIsRight = QStringLiteral("icon_isRight");                 // std, bool, true
inline const QString iconRatioY = QStringLiteral("icon_iconRatioY");               // std, float, 0.8
inline const QString darkMode = QStringLiteral("darkMode");                        // std, int 0/1/other
inline const QString deviceIdSuffix = QStringLiteral("DeviceId");                  // std, bundle id + this
inline const QString lastChatRobotID = QStringLiteral("LastChatRobotID");          // std, per user, no digest
inline const QString screenAuthorityOpend = QStringLiteral("screenAuthorityOpend"); // std, bool
inline const QString chatContentSizeKey = QStringLiteral("ChatContentSizeKey");     // std, float 12..20
inline const QString orbelShortcutsKey = QStringLiteral("OrbelShortcutsKey");       // std, key codes
inline const QString askShortcutsKey = QStringLiteral("AskShortcutsKey");           // std, key codes
// std, LanguageCode raw value: the quick-ask panel's translation target
inline const QString quickQueryTranslateLanguageCode = QStringLiteral("QuickQuery.translateLanguageCode");
inline const QString sendMsgShortcutsKeyCommand = QStringLiteral("SendMsgShortcutsKeyCommand"); // std, bool
inline const QString showUpgradDate = QStringLiteral("AppRemoteConfig.showUpgradDate");         // std
inline const QString updatePrompt = QStringLiteral("AppRemoteConfig.updatePrompt");             // std
inline const QString orbelVersion = QStringLiteral("orbelVersion");                             // group, text
inline const QString userLoginInfo = QStringLiteral("userLoginInfo"); // group, JSON bytes
inline const QString inviteLink = QStringLiteral("inviteLink");       // group, per user, digest
inline const QString showedAdBar = QStringLiteral("showedAdBar");     // group, per user, digest
inline const QString autoSearch = QStringLiteral("AutoSearch");       // group, bool
inline const QString webApiSupport = QStringLiteral("WebApiSupport"); // group, bool

// Linux-side settings (standard store).
inline const QString analyticsEndpoint = QStringLiteral("AnalyticsEndpoint"); // http(s) URL, none = off
inline const QString webSiteURL = QStringLiteral("WebSiteURL");               // base of terms/privacy pages
// Path prefixes (comma-separated) of the service's own images, the only paths of its origin that get the
// signed-in credential; none = "/images/,/uploads/".
inline const QString serviceImagePaths = QStringLiteral("ServiceImagePaths");
inline const QString browserExtensionPageURL = QStringLiteral("BrowserExtensionPageURL"); // http(s) URL
inline const QString screenCaptureHelpURL = QStringLiteral("ScreenCaptureHelpURL"); // http(s) URL, none = no page
inline const QString deviceIdAppKey = QStringLiteral("DeviceIdAppKey");     // HMAC key for the device id
inline const QString deviceIdFallback = QStringLiteral("DeviceIdFallback"); // used without a machine id
// Google sign-in (none = the button is hidden); the endpoints default to the provider's public ones.
inline const QString googleClientId = QStringLiteral("GoogleClientId");
inline const QString googleClientSecret = QStringLiteral("GoogleClientSecret");
inline const QString googleAuthorizationURL = QStringLiteral("GoogleAuthorizationURL");
inline const QString googleTokenURL = QStringLiteral("GoogleTokenURL");
} // namespace SettingsKeys
