/*
 * Checks small text helpers that share no state: reading hex colours, masking e-mail addresses,
 * marking keywords, finding Chinese characters, splitting by a separator, reading JSON objects,
 * counting perceived characters and looking up hot key codes. Most tests are table driven, with a
 * _data slot feeding the slot after it. Input that can't be read as a colour, a JSON object or a
 * supported key gives an empty optional, not an error or a default value.
 */
#include "Foundation/Text/HexColor.h"
#include "Foundation/Text/KeyboardShortcut.h"
#include "Foundation/Text/PerceivedCharacters.h"
#include "Foundation/Text/StringHelpers.h"

#include <QTest>

using Segments = QList<StringSegment>;
using OptionalHex = std::optional<HexColor>;
// Registers the optional colour, so that rejected texts can be rows of the same table.
Q_DECLARE_METATYPE(OptionalHex)

class tst_StringHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hexColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalHex>("expected");
        // Upper and lower case may be mixed. Six digits carry no alpha, so it becomes 255, fully
        // opaque.
        QTest::newRow("six digits") << "#12ab3F" << OptionalHex(HexColor{0x12, 0xab, 0x3f, 255});
        // Alpha is the last pair, 0x80 here. QColor reads eight digits with alpha first, so the
        // two formats must not be swapped.
        QTest::newRow("eight digits") << "#FF000080" << OptionalHex(HexColor{255, 0, 0, 0x80});
        QTest::newRow("transparent") << "#ffffff00" << OptionalHex(HexColor{255, 255, 255, 0});
        // The CSS short form isn't expanded; the text needs six or eight digits after the hash.
        QTest::newRow("three digits") << "#123" << OptionalHex();
        QTest::newRow("seven digits") << "#1234567" << OptionalHex();
        QTest::newRow("no hash") << "123456" << OptionalHex();
        QTest::newRow("hash only") << "#" << OptionalHex();
        QTest::newRow("empty") << "" << OptionalHex();
        // A scan that stops at the first non-digit would read these as colours.
        QTest::newRow("letters after two digits") << "#12zzzz" << OptionalHex();
        QTest::newRow("G at the end") << "#12345G" << OptionalHex();
        QTest::newRow("blank inside") << "#12 456" << OptionalHex();
        // Unicode counts these as decimal digits, so a check by character class would let them
        // through. Just the ASCII ones are accepted.
        QTest::newRow("full-width digits") << QString::fromUtf8("#１２３４５６") << OptionalHex();
    }
    void hexColor()
    {
        QFETCH(QString, text);
        QFETCH(OptionalHex, expected);
        QCOMPARE(HexColor::fromString(text), expected);
    }

    void maskedEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Up to four characters, half of the name stays, rounded down: none of 1, one of 2 or 3,
        // two of 4. One star stands for each hidden character, so the length remains visible.
        QTest::newRow("1") << "a@x.com"
                           << "*@x.com";
        QTest::newRow("2") << "ab@x.com"
                           << "a*@x.com";
        QTest::newRow("3") << "abc@x.com"
                           << "a**@x.com";
        QTest::newRow("4") << "abcd@x.com"
                           << "ab**@x.com";
        QTest::newRow("6") << "abcdef@x.com"
                           << "ab****@x.com";
        // Without an at sign the whole text is masked as a name, here with four of eight
        // characters left readable.
        QTest::newRow("no at sign") << "abcdefgh"
                                    << "abcd****";
        QTest::newRow("pieces after the second dropped") << "abc@x@y"
                                                         << "a**@x";
        // The thumb and its skin tone are two code points but one character. The name thus has
        // length 2, and the cut doesn't separate the tone from the thumb.
        QTest::newRow("emoji counts once")
            << QString::fromUtf8("👍🏽b@x") << QString::fromUtf8("👍🏽*@x");
        QTest::newRow("empty") << ""
                               << "";
        // Splitting at the signs leaves no piece with text, so there is nothing to mask and no
        // sign is put back.
        QTest::newRow("at signs only") << "@@"
                                       << "";
    }
    void maskedEmail()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StringHelpers::maskedEmail(text), expected);
    }

    void splitSegments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<Segments>("expected");
        const QString text = QStringLiteral("use the cat and the dog");
        QTest::newRow("one keyword") << text << QStringList{"cat"}
                                     << Segments{{0, "use the ", false},
                                                 {1, "cat", true},
                                                 {2, " and the dog", false}};
        // "the" occurs twice in the text and is passed over as ambiguous. After "dog" nothing
        // remains, but the empty last segment is still listed.
        QTest::newRow("duplicate is skipped")
            << text << QStringList{"the", "dog"}
            << Segments{{0, "use the cat and the ", false}, {1, "dog", true}, {2, "", false}};
        // Once "cat" is cut out, the rest is " and the dog", where "the" occurs once and is
        // accepted. Keyword order therefore changes the result.
        QTest::newRow("later keywords look at the rest only") << text << QStringList{"cat", "the"}
                                                              << Segments{{0, "use the ", false},
                                                                          {1, "cat", true},
                                                                          {2, " and ", false},
                                                                          {3, "the", true},
                                                                          {4, " dog", false}};
        // An empty keyword is ignored. With nothing found, the whole text comes back as a single
        // unmarked segment with number 0.
        QTest::newRow("no keyword found") << text << QStringList{"bird", ""} << Segments{{0, text, false}};
        QTest::newRow("no keywords") << text << QStringList{} << Segments{{0, text, false}};
    }
    void splitSegments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, keywords);
        QFETCH(Segments, expected);
        QCOMPARE(StringHelpers::splitSegments(text, keywords), expected);
    }

    void containsChinese_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Both ends of the range belong to it: U+4E00 and U+9FFF count, while their outer
        // neighbours U+4DFF and U+A000 do not.
        QTest::newRow("U+4E00") << QString(QChar(0x4E00)) << true;
        QTest::newRow("U+9FFF") << QString(QChar(0x9FFF)) << true;
        QTest::newRow("U+4DFF") << QString(QChar(0x4DFF)) << false;
        QTest::newRow("U+A000") << QString(QChar(0xA000)) << false;
        QTest::newRow("kana") << QString::fromUtf8("ひらがな") << false;
        // This ideograph is stored as a surrogate pair, and neither half lies in the tested range,
        // so it is not reported.
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U00020000") << false;
        QTest::newRow("mixed") << QString::fromUtf8("hello 世界") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void containsChinese()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(StringHelpers::containsChinese(text), expected);
    }

    void splitComponents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepLeading");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty pieces dropped") << "/a//b/" << false << QStringList{"a", "b"};
        // Keeping applies to the empty piece before the first separator; the ones in the middle
        // and at the end are dropped either way.
        QTest::newRow("leading kept") << "/a//b/" << true << QStringList{"", "a", "b"};
        QTest::newRow("no leading separator") << "a/b" << true << QStringList{"a", "b"};
        // The separator has an empty piece on both sides, of which the leading one stays.
        QTest::newRow("separator only") << "/" << true << QStringList{""};
        // With no separator there is no leading piece to keep, so the list is empty and doesn't
        // hold an empty string.
        QTest::newRow("empty") << "" << true << QStringList{};
    }
    void splitComponents()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepLeading);
        QFETCH(QStringList, expected);
        QCOMPARE(StringHelpers::splitComponents(text, QStringLiteral("/"), keepLeading), expected);
    }

    void jsonObject()
    {
        const auto object = StringHelpers::jsonObject(QStringLiteral("{\"code\": \"+86\", \"n\": 1}"));
        QVERIFY(object);
        QCOMPARE(object->value(QStringLiteral("code")).toString(), QStringLiteral("+86"));
        // Valid JSON, but an array at the top level is not an object. The truncated text and the
        // empty one below are refused as well.
        QVERIFY(!StringHelpers::jsonObject(QStringLiteral("[1, 2]")));
        QVERIFY(!StringHelpers::jsonObject(QStringLiteral("{\"a\": ")));
        QVERIFY(!StringHelpers::jsonObject(QString()));
    }

    void perceivedCharacters()
    {
        const QString family = QString::fromUtf8("👨‍👩‍👧‍👦");
        const QString accented = QStringLiteral("e\u0301");
        // The family is 11 UTF-16 units and the accented letter 2, yet together with "x" they make
        // 3 characters.
        QCOMPARE(PerceivedCharacters::count(family + accented + QStringLiteral("x")), 3);
        // The cut falls between whole characters, so neither the joined emoji nor the letter and
        // its accent is torn apart.
        QCOMPARE(PerceivedCharacters::left(family + accented + QStringLiteral("x"), 2), family + accented);
        // Asking for more than there is returns the text unchanged, without padding.
        QCOMPARE(PerceivedCharacters::left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
        QCOMPARE(PerceivedCharacters::left(QStringLiteral("abc"), 0), QString());
        QCOMPARE(PerceivedCharacters::count(QString()), 0);
    }

    void hotKeyKey_data()
    {
        QTest::addColumn<QKeyCombination>("shortcut");
        QTest::addColumn<int>("code"); // -1: none
        // The modifier has no part in the code: Command-Up gives the code of the Up key alone.
        QTest::newRow("command-up") << QKeyCombination(Qt::ControlModifier, Qt::Key_Up) << 0x7E;
        QTest::newRow("return") << KeyboardShortcut::returnKey() << 0x24;
        QTest::newRow("escape") << KeyboardShortcut::escapeKey() << 0x35;
        QTest::newRow("option-space") << KeyboardShortcut::optionSpace() << 0x31;
        // The Mac's Delete key is Qt's Key_Backspace; Qt's Key_Delete is the forward delete in the
        // next row. The two have different codes and are easily mixed up.
        QTest::newRow("delete") << QKeyCombination(Qt::Key_Backspace) << 0x33;
        QTest::newRow("forward delete") << QKeyCombination(Qt::Key_Delete) << 0x75;
        QTest::newRow("clear") << QKeyCombination(Qt::Key_Clear) << 0x47;
        QTest::newRow("page down") << QKeyCombination(Qt::ShiftModifier, Qt::Key_PageDown) << 0x79;
        // Letters and digits have no entry, with or without a modifier.
        QTest::newRow("letter") << QKeyCombination(Qt::ControlModifier, Qt::Key_A) << -1;
        QTest::newRow("digit") << QKeyCombination(Qt::Key_1) << -1;
    }
    void hotKeyKey()
    {
        QFETCH(QKeyCombination, shortcut);
        QFETCH(int, code);
        const auto key = KeyboardShortcut::hotKeyKey(shortcut);
        // Turns the empty optional into -1, so that found and missing keys can be compared in one
        // int column.
        QCOMPARE(key ? int(key->code) : -1, code);
    }
};

QTEST_GUILESS_MAIN(tst_StringHelpers)
#include "tst_StringHelpers.moc"
