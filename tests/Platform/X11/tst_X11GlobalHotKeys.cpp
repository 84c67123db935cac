#include "App/GlobalStatus.h"
#include "OtherClientKeyGrab.h"
#include "Platform/X11/X11GlobalHotKeys.h"
#include "Xdotool.h"

#include <QGuiApplication>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <memory>

namespace {
HotKeyChord chord(const QList<quint32> &codes)
{
    return HotKeyChord::fromCombo(KeyCombo::fromCodes(codes));
}
// Virtual key codes: command 0x37, shift 0x38; P 0x23, J 0x26, K 0x28.
const QList<quint32> commandP{0x37, 0x23}, commandJ{0x37, 0x26}, commandK{0x37, 0x28};
} // namespace

class tst_X11GlobalHotKeys : public QObject
{
    Q_OBJECT
    GlobalHotKeys &hotKeys() { return GlobalHotKeys::global(); }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(&hotKeys(), &X11GlobalHotKeys::shared()); }

    // A press in whatever program has the keyboard, with the lock keys in any state, reaches the handler
    // once however long the key is held; released, the combination does nothing more.
    void pressesReachTheHandler()
    {
        int p = 0, j = 0;
        GlobalHotKeys::Refusal refusal = GlobalHotKeys::Refusal::taken;
        auto hotKeyP = hotKeys().registerHotKey(
            chord(commandP), [&p] { ++p; }, &refusal);
        QVERIFY(hotKeyP);
        QCOMPARE(refusal, GlobalHotKeys::Refusal::none);
        auto hotKeyJ = hotKeys().registerHotKey(chord(commandJ), [&j] { ++j; });
        QVERIFY(hotKeyJ);

        xdotool({"key", "super+p"});
        QTRY_COMPARE(p, 1);
        xdotool(
            {"key", "Num_Lock", "key", "Caps_Lock", "key", "super+p", "key", "Num_Lock", "key", "Caps_Lock"});
        QTRY_COMPARE(p, 2);
        // Held: the key repeats, the handler runs once.
        xdotool({"keydown", "super+p", "sleep", "0.7", "keyup", "super+p"});
        xdotool({"key", "super+j"});
        QTRY_COMPARE(j, 1);
        QCOMPARE(p, 3);

        hotKeyP.reset();
        xdotool({"key", "super+p", "key", "super+j"});
        QTRY_COMPARE(j, 2);
        QCOMPARE(p, 3);
    }

    // A combination another client holds is refused, and nothing of it stays grabbed by us.
    void combinationHeldElsewhereIsRefused()
    {
        auto other = std::make_unique<OtherClientKeyGrab>(0x6b, XCB_MOD_MASK_4); // Super+K
        QVERIFY(other->held());

        GlobalHotKeys::Refusal refusal = GlobalHotKeys::Refusal::none;
        int pressed = 0;
        QVERIFY(!hotKeys().registerHotKey(
            chord(commandK), [&pressed] { ++pressed; }, &refusal));
        QCOMPARE(refusal, GlobalHotKeys::Refusal::taken);

        // Once the other client lets go, the combination can be ours, with every lock variant.
        other.reset();
        auto hotKeyK = hotKeys().registerHotKey(
            chord(commandK), [&pressed] { ++pressed; }, &refusal);
        QVERIFY(hotKeyK);
        xdotool({"key", "super+k"});
        QTRY_COMPARE(pressed, 1);
    }

    // The program's default hot keys are free on a desktop that holds its own keys (openbox binds Alt+Space)
    // and each press reaches its handler, named as the user reads them.
    void defaultsAreFreeOnTheDesktop()
    {
        const HotKeyChord ask = HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut());
        const HotKeyChord sideBar = HotKeyChord::fromCombo(GlobalStatus::defaultSidebarShortcut());
        QCOMPARE(ask.text, QStringLiteral("Ctrl+Alt+Space"));
        QCOMPARE(sideBar.text, QStringLiteral("Ctrl+Alt+P"));
        int asked = 0, toggled = 0;
        GlobalHotKeys::Refusal refusal = GlobalHotKeys::Refusal::taken;
        auto askKey = hotKeys().registerHotKey(
            ask, [&asked] { ++asked; }, &refusal);
        QVERIFY(askKey);
        QCOMPARE(refusal, GlobalHotKeys::Refusal::none);
        auto sideBarKey = hotKeys().registerHotKey(
            sideBar, [&toggled] { ++toggled; }, &refusal);
        QVERIFY(sideBarKey);
        QCOMPARE(refusal, GlobalHotKeys::Refusal::none);

        xdotool({"key", "ctrl+alt+space", "key", "ctrl+alt+p"});
        QTRY_COMPARE(toggled, 1);
        QCOMPARE(asked, 1);
    }

    // The release reaches its handler once per press: held, the key gives one release; the modifiers going
    // up first do not keep it from coming.
    void releasesReachTheirHandlerOnce()
    {
        int pressed = 0, released = 0;
        quint32 releaseTime = 0;
        auto hotKey = hotKeys().registerHotKey(
            HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut()), [&pressed] { ++pressed; }, nullptr,
            [&] {
                ++released;
                releaseTime = hotKeys().eventTime();
            });
        QVERIFY(hotKey);
        xdotool({"keydown", "ctrl+alt+space"});
        QTRY_COMPARE(pressed, 1);
        QCOMPARE(released, 0);
        xdotool({"keyup", "ctrl+alt+space"});
        QTRY_COMPARE(released, 1);
        QVERIFY(releaseTime != 0);

        xdotool({"keydown", "ctrl+alt+space", "sleep", "0.7", "keyup", "ctrl+alt+space", "key", "super+j"});
        QTRY_COMPARE(released, 2);
        QCOMPARE(pressed, 2);

        xdotool({"keydown", "ctrl+alt+space", "keyup", "alt", "keyup", "ctrl", "keyup", "space"});
        QTRY_COMPARE(released, 3);
        QCOMPARE(pressed, 3);
    }

    // Where the server repeats a held key as a release and a press with one timestamp, only the last
    // release, which no press follows, reaches the handler.
    void serverRepeatsGiveOneRelease()
    {
        int pressed = 0, released = 0;
        auto hotKey = hotKeys().registerHotKey(
            HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut()), [&pressed] { ++pressed; }, nullptr,
            [&released] { ++released; });
        QVERIFY(hotKey);
        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const auto space = quint8(XKeysymToKeycode(display, XK_space));
        XCloseDisplay(display);
        auto &filter = static_cast<X11GlobalHotKeys &>(hotKeys());
        const auto send = [&](quint8 type, quint32 time) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = space;
            event.time = time;
            event.state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
            return filter.nativeEventFilter("xcb_generic_event_t", &event, nullptr);
        };
        QVERIFY(send(XCB_KEY_PRESS, 100));
        QVERIFY(send(XCB_KEY_RELEASE, 200));
        QVERIFY(send(XCB_KEY_PRESS, 200));
        QVERIFY(send(XCB_KEY_RELEASE, 230));
        QVERIFY(send(XCB_KEY_PRESS, 230));
        QCoreApplication::processEvents();
        QCOMPARE(released, 0);
        QVERIFY(send(XCB_KEY_RELEASE, 260));
        QTRY_COMPARE(released, 1);
        QCOMPARE(pressed, 1);
        QCOMPARE(hotKeys().eventTime(), 260u);
    }

    void invalidChordsAreRefused()
    {
        GlobalHotKeys::Refusal refusal = GlobalHotKeys::Refusal::none;
        QVERIFY(!hotKeys().registerHotKey(
            chord({0x37}), [] {}, &refusal));
        QCOMPARE(refusal, GlobalHotKeys::Refusal::unsupported);
        QVERIFY(!hotKeys().registerHotKey(
            chord({0x3F, 0x23}), [] {}, &refusal));
        QCOMPARE(refusal, GlobalHotKeys::Refusal::unsupported);
    }
};

QTEST_MAIN(tst_X11GlobalHotKeys)
#include "tst_X11GlobalHotKeys.moc"
