/*
 * Checks how a combination of virtual key codes becomes a chord with a kind, a keysym, a modifier
 * mask and a display text. Each row of fromCombo_data() lists the codes in the order they were
 * pressed, and fromCombo() compares the four results with it. No application object is needed for
 * this.
 */
#include "Foundation/Keys/HotKeyChord.h"

#include <QTest>

namespace {
// Bits of the X11 modifier state: Shift, Control, Mod1 and Mod4, the last two standing for Alt and
// Super here.
constexpr quint32 shiftMask = 1u << 0, controlMask = 1u << 2, altMask = 1u << 3, superMask = 1u << 6;
} // namespace

class tst_HotKeyChord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fromCombo_data()
    {
        QTest::addColumn<QList<quint32>>("codes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("text");
        const int none = int(HotKeyChord::Kind::none), valid = int(HotKeyChord::Kind::valid),
                  unsupported = int(HotKeyChord::Kind::unsupported);
        // Virtual key codes: command 0x37, shift 0x38, option 0x3A, control 0x3B, right option 0x3D,
        // function 0x3F, caps lock 0x39, help 0x72; P 0x23, K 0x28, J 0x26.
        QTest::newRow("command p") << QList<quint32>{0x37, 0x23} << valid << 0x70u << superMask << "Super+P";
        QTest::newRow("shift command k") << QList<quint32>{0x38, 0x37, 0x28} << valid << 0x6bu
                                         << (shiftMask | superMask) << "Shift+Super+K";
        // Both main keys stay in the text, but the keysym is that of the later one: 0x6a is j,
        // while k would be 0x6b.
        QTest::newRow("the last main key wins")
            << QList<quint32>{0x37, 0x28, 0x26} << valid << 0x6au << superMask << "Super+K+J";
        // The right option key gives its own keysym, 0xffea, and leaves the Alt bit out of the
        // mask. The text still lists it among the modifiers, before Super.
        QTest::newRow("right option is a main key")
            << QList<quint32>{0x37, 0x3D} << valid << 0xffeau << superMask << "Alt+Super";
        // Order of pressing does not matter for modifiers: the mask is 8 | 4 = 12, and the text
        // puts Ctrl and Alt first.
        QTest::newRow("option control after the key (the side bar's default)")
            << QList<quint32>{0x23, 0x3A, 0x3B} << valid << 0x70u << (altMask | controlMask) << "Ctrl+Alt+P";
        // Without a main key there is no chord and the mask stays 0, yet the text still shows what
        // is held.
        QTest::newRow("only modifiers") << QList<quint32>{0x37, 0x38} << none << 0u << 0u << "Shift+Super";
        QTest::newRow("nothing") << QList<quint32>{} << none << 0u << 0u << "";
        // An unsupported chord still reports its main key and text; Fn itself adds no bit to the
        // mask.
        QTest::newRow("function") << QList<quint32>{0x3F, 0x23} << unsupported << 0x70u << 0u << "Fn+P";
        QTest::newRow("caps lock") << QList<quint32>{0x37, 0x39, 0x23} << unsupported << 0x70u << superMask
                                   << "Super+Caps Lock+P";
        QTest::newRow("help") << QList<quint32>{0x72, 0x23} << unsupported << 0x70u << 0u << "Help+P";
    }
    void fromCombo()
    {
        QFETCH(QList<quint32>, codes);
        const HotKeyChord chord = HotKeyChord::fromCombo(KeyCombo::fromCodes(codes));
        QTEST(int(chord.kind), "kind");
        QTEST(chord.keysym, "keysym");
        QTEST(chord.modifiers, "modifiers");
        QTEST(chord.text, "text");
    }
};

QTEST_APPLESS_MAIN(tst_HotKeyChord)
#include "tst_HotKeyChord.moc"
