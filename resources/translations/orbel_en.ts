<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AIChatManage</name>
    <message>
        <source>Something went wrong, please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer could not be saved because the disk is full. Free some space and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AIContactListView</name>
    <message>
        <source>Create a bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discover bots</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AIGoogleLoginModel</name>
    <message>
        <source>Login failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AINetwork</name>
    <message>
        <source>Please sign in to continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred. Please hover over the image and quote it to try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, I can&apos;t find text in this image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please login to use this feature.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AIRobotCandidateHeader</name>
    <message>
        <source>Discover</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AIRobotCandidateView</name>
    <message>
        <source>Just a moment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oh no!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something went wrong, Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We were unable to find a match for your search. Please try another word.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AIRobotCandidateViewModel</name>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat AI</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccessibilityGuide</name>
    <message>
        <source>Accessibility</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountNewMenuView</name>
    <message>
        <source>Invite friends &amp; earn rewards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountSummary</name>
    <message>
        <source>Guest</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddWechatView</name>
    <message>
        <source>请重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>        亲爱的用户，感谢您对我们产品的支持和关注。为了更好地与您交流，我们开设了一个微信群，欢迎您加入群聊，与我们分享您的想法和意见。期待与您在微信群内交流互动！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加载中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加载失败，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>微信扫一扫，加入群聊</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppVersionUpgradeModel</name>
    <message>
        <source>We invite you to experience the new,
faster and more stable version.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppVersionUpgradeView</name>
    <message>
        <source>Update now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maybe later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discover the new version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New version of Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BootUpPrompt</name>
    <message>
        <source>Open Orbel at login</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BotAvatarBlock</name>
    <message>
        <source>Change
Avatar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Avatar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BottomHotKeyTipModel</name>
    <message>
        <source>Clear Content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop generating</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BottomHotKeyTipView</name>
    <message>
        <source>Continue in chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>esc</source>
        <translation type="unfinished">Esc</translation>
    </message>
    <message>
        <source>Run Action</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BottomKeyboardShortcutView</name>
    <message>
        <source>esc</source>
        <translation type="unfinished">Esc</translation>
    </message>
    <message>
        <source>Run Action</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaptchaPictureView</name>
    <message>
        <source>Oops</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaptureProblemView</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Capture Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Capture Declined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Capture Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen capture needs the desktop portal (xdg-desktop-portal and your desktop&apos;s back end). Install both, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop did not let Orbel take a screenshot. To allow it, click the screenshot button again and choose Allow when your desktop asks. If it no longer asks, allow screenshots for Orbel in your desktop&apos;s privacy settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop did not answer the screenshot request within a minute. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop&apos;s portal gave a picture Orbel cannot use (not an image, or not the size of your screens), so nothing was attached. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop could not take the screenshot. If screenshots were declined for Orbel before, allow them in your desktop&apos;s privacy settings; otherwise try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CateFilterView</name>
    <message>
        <source>Show all categories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show one row</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatHistoryEdits</name>
    <message>
        <source>new session</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatPeopleList</name>
    <message>
        <source>Pinned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatTranscript</name>
    <message>
        <source>🌟 New feature: Group chat now lets you chat with multiple AI bots at once! Just use @ to mention them in the input box. By default, one bot will answer if you don&apos;t mention multiples.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatWebModel</name>
    <message>
        <source>Try asking me:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare answer from original %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the web for better answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare answer from original ChatGPT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching for:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searched for:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get smarter answer from GPT-4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare answer from GPT-4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get comprehensive answer from Claude-2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare answer from Claude-2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get web answer from Google</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data is supported by OpenAI, and the information provided cannot guarantee absolute accuracy and completeness. Seek professional advice when necessary.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Translate into</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloseButton</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CopiedNotice</name>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CountryPickerView</name>
    <message>
        <source>Search for countries</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteConfirmButtons</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopShell</name>
    <message>
        <source>Orbel cannot start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side bar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopShortcutsBox</name>
    <message>
        <source>This desktop does not let programs register global shortcuts. Add the two above to its own keyboard shortcuts; a change here updates them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to the desktop&apos;s shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added. The shortcuts work in every program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>They could not be added: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop does not let programs register global shortcuts. Bind these commands in its keyboard settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogHook</name>
    <message>
        <source>All supported files (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FastSmartAskModel</name>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Content</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FastSmartAskView</name>
    <message>
        <source>Type your query or choose a quick action to continue…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perfect! You have called out the window! Close it with the same keys.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FastSmartSearchResultModel</name>
    <message>
        <source>Type your message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FastSmartSearchWindow</name>
    <message>
        <source>Fast Search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedbackImageTile</name>
    <message>
        <source>Upload again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormButtons</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalStatus</name>
    <message>
        <source>Not set</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GnomeCustomShortcuts</name>
    <message>
        <source>%1 cannot be started</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderSearchView</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryDeleteView</name>
    <message>
        <source>Delete this conversation?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryEditView</name>
    <message>
        <source>Edit title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/200</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IconManager</name>
    <message>
        <source>Unpin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageQuickView</name>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageVerifyModel</name>
    <message>
        <source>Retrieve image failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageVerifyView</name>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying that you are not a robot...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InputPromptViewModel</name>
    <message>
        <source>Translate into</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InputUploadImage</name>
    <message>
        <source>Extract text from image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Describe the image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InputUploadThumbnail</name>
    <message>
        <source>Upload again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InvitePanelModel</name>
    <message>
        <source>%1 GPT-4 Turbo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GPT-3.5 Turbo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you successfully refer a friend, you will both receive %1 and %2. The more you refer, the more you earn.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InvitePendingView</name>
    <message>
        <source>Your invitation is pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your friend has not yet downloaded and signed in to the app.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAboutView</name>
    <message>
        <source>Check for update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact us:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAddPromptAndRobot</name>
    <message>
        <source>Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mention bot</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAddRobotView</name>
    <message>
        <source>%1 characters left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creation failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image upload failed,
please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter bot name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What does this bot do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter prompt here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAlertView</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAppHomeView</name>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bots</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAppHomeViewChatLeft</name>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create bot</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAppHomeViewChatRight</name>
    <message>
        <source>new session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAppHomeViewContact</name>
    <message>
        <source>Bots</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAppHomeViewContactRight</name>
    <message>
        <source>No Item</source>
        <translation>No bot selected</translation>
    </message>
</context>
<context>
    <name>KSAppHomeWindow</name>
    <message>
        <source>Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSAppleLoginView</name>
    <message>
        <source>Apple Log in</source>
        <translation>Sign in on the web</translation>
    </message>
</context>
<context>
    <name>KSBootUpView</name>
    <message>
        <source>Remind me later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable &quot;Open at login&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By enabling Open at login, you&apos;ll have Orbel ready to go as soon as you start your Mac.</source>
        <translation>By enabling Open at login, you&apos;ll have Orbel ready to go as soon as you log in.</translation>
    </message>
    <message>
        <source>Enjoy Instant Access to ChatGPT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access ChatGPT anytime you need it!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSChatInputView</name>
    <message>
        <source>Type a message...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%1/%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut at %1 characters %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSChatInputView::KSChatInputStopSendView</name>
    <message>
        <source>Stop generating</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSChatInputView::QuoteRow</name>
    <message>
        <source>Remove the quote</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSChatInputView::SendButtonView</name>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSChatViewTopView</name>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSComandManagerView</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSComandManagerView::Row</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSComandManagerViewModel</name>
    <message>
        <source>Delete failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSCommandAddAndEditView</name>
    <message>
        <source>Prompt Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name your prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter prompt here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 characters left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSCommandAddAndEditViewModel</name>
    <message>
        <source>New command creation failed.
Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSContactUploadImageView</name>
    <message>
        <source>Add a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSContactUsView</name>
    <message>
        <source>An email address is required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback details are required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your feedback has been successfully sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to send. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a valid email address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share your thoughts, questions, or concerns with us :)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSGeneralView</name>
    <message>
        <source>Your chat text size will appear like this.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When enabled, you can hover to the edge of your screen to start a quick chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick text tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When enabled, a text selection menu with quick actions will be displayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When enabled, Orbel will open automatically when you log into your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto (follow system)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat text size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSGuideViewAccessibility</name>
    <message>
        <source>Open Accessibility Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Text Tools Require Accessibility Permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabling Text Tools lets you perform actions like translation, summarization, and rewriting with a simple text selection. To enable the feature, follow steps below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click the button on the right 👉</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Allow the following applications to control your computer&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag Orbel icon into the %@ list in the Accessibility settings window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>📍 If Orbel is already in the Allow list but disabled,  just turn on the switch for Orbel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Text Tools Successfully Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can now select any text to use this feature.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSGuideView_Safari</name>
    <message>
        <source>Go to Safari Settings</source>
        <translation>Open the Extension&apos;s Page</translation>
    </message>
    <message>
        <source>Enable Orbel Extension for Safari</source>
        <translation>Get the Orbel Browser Extension</translation>
    </message>
    <message>
        <source>Orbel goes beyond desktop with our browser extension!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supercharge your browsing, simplify tasks, summarize, query, translate, and more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable in Safari settings for seamless productivity.</source>
        <translation>Orbel opens the extension&apos;s web page: add it to your browser there for seamless productivity.</translation>
    </message>
</context>
<context>
    <name>KSHomeLeftMoreMenu</name>
    <message>
        <source>Invite &amp; earn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browser extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What&apos;s new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSHomeLeftView</name>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick chat</source>
        <translation>Turn the sidebar on or off</translation>
    </message>
    <message>
        <source>Quick actions for selected text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSInviteListView</name>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No referral record for now, go share your invite link now!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve earned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your invitation is pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Invite</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSProfilePopverView</name>
    <message>
        <source>Chat Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Successfully</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I was created with the following prompt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSPromptCard</name>
    <message>
        <source>View prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit prompt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSQuickActionView</name>
    <message>
        <source>Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*Preset prompts cannot be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Prompt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSSelectImageView</name>
    <message>
        <source>Choose photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System avatar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSSettingNewAccountView</name>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Invite friends to earn extra free queries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting your account will erase all associated data permanently and this cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to delete, please try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSSettingView</name>
    <message>
        <source>Setting</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>KSShortCutsView</name>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore default shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Orbel</source>
        <translation>Open the sidebar</translation>
    </message>
    <message>
        <source>Quick Ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSSignInAccountView</name>
    <message>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By continuing, you agree to Orbel’s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSSignInView</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSSystemImageView</name>
    <message>
        <source>System avatar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KSWebView</name>
    <message>
        <source>load error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageCode</name>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LargeImageAlertVeiw</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image restrictions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please ensure that the image is less than 10MB and the width or height does not exceed 4096 pixels, and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>Translate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rewrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grammar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summarize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explain Codes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q&amp;A</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalizedKey</name>
    <message>
        <source>New chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default answer bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take a screenshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload an image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous context is cleared, you can now start a new chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Translate into</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mention bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoopbackGoogleAuthClient</name>
    <message>
        <source>You are signed in. You can close this page and return to Orbel.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageAlertVeiw</name>
    <message>
        <source>You have unsent message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to close the window? Your message will be discarded. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewUserGuide</name>
    <message>
        <source>Welcome to Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewUserGuideView</name>
    <message>
        <source>Welcome to Orbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group chat with AI chatbots or chat with images!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Text Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instantly deal with selected text using Orbel&apos;s Quick Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Ask Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask Orbel AI anything, anytime, anywhere by pressing ⌥ Space</source>
        <translation>Ask Orbel AI anything, anytime, with %1</translation>
    </message>
    <message>
        <source>Maximize Efficiency with Orbel Today!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Ask (%@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Open Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OperatePanel</name>
    <message>
        <source>✅</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group chat with ChatGPT, Claude and Bard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat with images using Orbel Vision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Various preset AI characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The only ChatGPT powered extension for Safari</source>
        <translation>A ChatGPT powered extension for your browser</translation>
    </message>
</context>
<context>
    <name>OrbelBarInviteHeader</name>
    <message>
        <source>Invite friends &amp; earn rewards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrbelBarPromptView</name>
    <message>
        <source>Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrbelBarTopView</name>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrbelMoreMenu</name>
    <message>
        <source>Invite &amp; earn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Ask (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PeopleListCell</name>
    <message>
        <source>Unpin chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete bot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete
the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can find this bot again in your bots list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View bot info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>This picture cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This picture is larger than 50 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file is not a JPEG, PNG, GIF or BMP picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This picture has more than 50 megapixels.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PinButton</name>
    <message>
        <source>Pin sidebar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PinView</name>
    <message>
        <source>Pin sidebar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortalGlobalHotKeys</name>
    <message>
        <source>Show or hide the quick-ask panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the side bar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtQuickAskDesktop</name>
    <message>
        <source>The quick-ask shortcut %1 is used by another program. Free it in your desktop&apos;s keyboard settings to open the quick-ask panel with it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quick-ask shortcut %1 cannot be used on this desktop.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtSideBarDesktop</name>
    <message>
        <source>Orbel side bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel pin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuickActionListModel</name>
    <message>
        <source>Quick Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run action on input text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuickAskButton</name>
    <message>
        <source>Quick Ask (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RatingRequestCard</name>
    <message>
        <source>Rate Orbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enjoying Orbel?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A rating helps others find Orbel. It takes a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RelativeDateFormatter</name>
    <message>
        <source>Today %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultInputPreview</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultModel</name>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultPreviewText</name>
    <message>
        <source>Ask Orbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target language</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultView</name>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultViewModel</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RobotPolicyView</name>
    <message>
        <source>I understand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Source: Our robot primarily relies on the support provided by OpenAI to provide answers and information. OpenAI is a company with significant influence in the field of artificial intelligence. Our robot uses the data and models provided by OpenAI to provide accurate and useful answers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disclaimer: While our robot strives to provide accurate and comprehensive content when answering questions and providing information, we must explicitly point out that the robot&apos;s answers are based solely on the data and algorithms it has been trained on, and cannot guarantee absolute accuracy and completeness.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Our robot is trained on a wide range of datasets, which include data from multiple sources, including but not limited to academic research, public databases, industry reports, and trusted news media. Although we strive to ensure that the data sources used are accurate, reliable, and reasonably verified, due to the complexity and diversity of the data, we cannot guarantee that the answers and information provided are always accurate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Our robot is not human, it cannot understand context, emotions, and subjectivity like humans. Therefore, when using the information provided by our robot, users should judge and evaluate its reliability on their own, and seek professional advice when necessary.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We are not responsible for any loss or damage caused by the use of the information provided by the robot. Users should bear the risk of using the robot&apos;s information and take appropriate measures when necessary.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please note that we reserve the right to change and update the data source and disclaimer at any time to ensure that our robot always provides services based on the latest and most reliable data.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SafariGuide</name>
    <message>
        <source>Orbel browser extension</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenPermissionsView</name>
    <message>
        <source>Open System Perferences</source>
        <translation>Open Help</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To take a screenshot, go to System Settings &gt; Privacy &amp; Security &gt; Screen Recording and turn on the toggle for Orbel.</source>
        <translation>To take a screenshot, Orbel must be allowed to read the screen. Your desktop&apos;s settings or its help page tell how to allow it.</translation>
    </message>
</context>
<context>
    <name>SelectScreenTextBarToolView</name>
    <message>
        <source>Open in chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionUnseenNotice</name>
    <message>
        <source>Text tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Wayland, programs cannot see text selected in other programs, so the text tools cannot appear over a selection. To ask about a selection, select it and press the quick-ask key (%1): the panel opens with the selected text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerErrorCode</name>
    <message>
        <source>Please wait for the AI to finish your previous query first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Api Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait ApiKey Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No GPT4 Api Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPT-4 limit reach due to high load, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPT limit reach due to high load, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel is too popular now. We are waiting for OpenAI to increase the gpt4 usage limit. Please stay tuned and we will be back soon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The query may involve sensitive information in your country and cannot be answered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to query real-time content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parsing video data failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid video subtitles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subtitles of the video are too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>claude limit reach due to high load, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PaLM limit reach due to high load, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due to palm security policy, we are unable to process this request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>image chat limit reach due to high load, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The response was filtered due to the prompt triggering OpenAI’s content management policy. Please modify your prompt and retry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Openai server is busy. Please switch to Claude during the OpenAl outage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Openai response timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client stop completion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel is too popular now. We are waiting for OpenAI to increase the usage limit.  Please stay tuned and we will be back soon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Openai stop response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Openai response format error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langchain no final answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude stop response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude response timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude server is busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palm stop response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palm response timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palm server is busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get unexpected function call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindowModel</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShellDesktopHotKeys</name>
    <message>
        <source>The quick-ask shortcut is not set: this desktop gives programs no global keys of their own. Bind the command %1 in the desktop&apos;s keyboard settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The side bar&apos;s shortcut is not set: this desktop gives programs no global keys of their own. Bind the command %1 in the desktop&apos;s keyboard settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quick-ask shortcut is not set: this desktop gives programs no global keys of their own. Add it to the desktop&apos;s shortcuts on the Shortcuts page of the settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The side bar&apos;s shortcut is not set: this desktop gives programs no global keys of their own. Add it to the desktop&apos;s shortcuts on the Shortcuts page of the settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShellGnomeShortcuts</name>
    <message>
        <source>Orbel: quick ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel: side bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gsettings failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Click to set a shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type shortcut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutRecorderBox</name>
    <message>
        <source>Clear shortcut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutsPageModel</name>
    <message>
        <source>Ctrl+Enter or Shift+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideBarHistoryView</name>
    <message>
        <source>new session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideBarHistoryView::ClosePanel</name>
    <message>
        <source>Edit title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideBarHotKey</name>
    <message>
        <source>The side bar&apos;s shortcut %1 cannot be used on this desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The side bar&apos;s shortcut %1 is used by another program. Choose another one in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideBarPromptInfoView</name>
    <message>
        <source>Prompt Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name your prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt Content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content of prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideBarPromptInfoViewModel</name>
    <message>
        <source>View Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modification save failed.
Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New command creation failed.
Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideInviteView</name>
    <message>
        <source>Error, please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite friends, get rewards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share your link with your friends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your friends click your link to register.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your friends download the Orbel app or extension and sign in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignInAccountStep</name>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Or</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with Apple</source>
        <translation>Sign in on the web</translation>
    </message>
</context>
<context>
    <name>SignInCodeStep</name>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the code sent to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Didn’t receive code?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignInLoadingOverlay</name>
    <message>
        <source>Just a moment...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignInSheetModel</name>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid phone number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code error, please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve image failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code request is too frequent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get code. Please retry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone/email linked to deleted account. Wait to register again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login failed, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend code after %1s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusControl</name>
    <message>
        <source>Quit Orbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StreamErrorText</name>
    <message>
        <source>The connection was lost while answering. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request timed out. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service answered with an error. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel cannot reach the service. Check your connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer was interrupted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextBarCloseMenuView</name>
    <message>
        <source>Disable for this app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable until next launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable this feature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can re-enable in settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextFieldTypes</name>
    <message>
        <source>Enter phone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Robot verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextToolBlackListView</name>
    <message>
        <source>Quick text tools are disabled for following apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You haven’t added any apps yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TopPromptView</name>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebModel</name>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page cannot be shown: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhatsNewGuide</name>
    <message>
        <source>What&apos;s new in Orbel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhatsNewGuideView</name>
    <message>
        <source>What’s New in Version 2.2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updated ChatGPT models to the Turbo version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Improved presets for more productivity.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit chat history titles for organization.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach images in feedback.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed problems for better performance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feel free to reach out with any questions or feedback. We value your input!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
