/*
 * Checks what a text field of a given type lets stand after an edit, and which placeholder it
 * shows. The edit cases are rows that accepted_data() fills in and accepted() then runs one at a
 * time. In both halves an optional carries the answer: no value means the edit is refused or there
 * is no placeholder, and a value is the text to keep or show.
 */
#include "Foundation/Text/TextFieldType.h"

#include <QTest>

using OptionalText = std::optional<QString>;
// Makes the optional a meta-type, so that it can be the type of a test data column.
Q_DECLARE_METATYPE(OptionalText)

class tst_TextFieldType : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accepted_data()
    {
        QTest::addColumn<TextFieldType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("phone digits") << TextFieldType::phone << "13800138000" << OptionalText("13800138000");
        QTest::newRow("phone with a letter") << TextFieldType::phone << "138a" << OptionalText();
        // Clearing the field is an accepted edit: the result holds an empty string, which differs
        // from the valueless optional of a refusal.
        QTest::newRow("phone emptied") << TextFieldType::phone << "" << OptionalText("");
        QTest::newRow("phone sign alone") << TextFieldType::phone << "+" << OptionalText();
        QTest::newRow("phone blank inside") << TextFieldType::phone << "1 2" << OptionalText();
        QTest::newRow("digit") << TextFieldType::phoneCode << "7" << OptionalText("7");
        // A surplus digit is cut off rather than refused, so "12" leaves the first digit, "1".
        QTest::newRow("digit typed twice") << TextFieldType::phoneCode << "12" << OptionalText("1");
        QTest::newRow("digit with a letter") << TextFieldType::phoneCode << "1x" << OptionalText();
        QTest::newRow("captcha") << TextFieldType::imageCode << "a B-1" << OptionalText("a B-1");
        QTest::newRow("plain") << TextFieldType::normal << "anything" << OptionalText("anything");
    }
    void accepted()
    {
        QFETCH(TextFieldType, type);
        QFETCH(QString, text);
        QFETCH(OptionalText, expected);
        QCOMPARE(TextFieldTypes::accepted(type, text), expected);
    }

    void placeholders()
    {
        QCOMPARE(TextFieldTypes::placeholder(TextFieldType::phone), OptionalText("Enter phone number"));
        QCOMPARE(TextFieldTypes::placeholder(TextFieldType::imageCode), OptionalText("Robot verification"));
        QCOMPARE(TextFieldTypes::placeholder(TextFieldType::simpleImageCode), OptionalText("Enter"));
        QCOMPARE(TextFieldTypes::placeholder(TextFieldType::phoneCode), OptionalText());
        QCOMPARE(TextFieldTypes::placeholder(TextFieldType::normal), OptionalText());
    }
};

QTEST_GUILESS_MAIN(tst_TextFieldType)
#include "tst_TextFieldType.moc"
