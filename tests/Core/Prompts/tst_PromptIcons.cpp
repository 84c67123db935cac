/*
 * Checks how a prompt gets its icon: a named asset chosen from its id or key, the service's own
 * SVG, or a general asset with the title's first character. Each test builds prompts in a fresh
 * store through prompt() and hands them to PromptIcons. The SVG tests cover size, well-formedness
 * and references leading out of the document, and the last test looks an icon up by key among the
 * current user's saved prompts.
 */
#include "../../Store/StoreFixture.h"

#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Core/Prompts/PromptIcons.h"

#include <QTest>

namespace {
// Plain ASCII, so its length in characters is also its length in bytes; svgLimits() counts on
// that.
const QString kSvg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'/>");
} // namespace

class tst_PromptIcons : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StoreFixture> m_store;

    // The key is a QVariant so that a row can have no key at all, which differs from an empty one.
    AIPrompt *prompt(const QString &uniqueId, const QVariant &key,
                     const QString &name = QStringLiteral("Name"), const QString &svg = QString())
    {
        auto *made = m_store->view()->insert<AIPrompt>();
        made->setUniqueId(uniqueId);
        made->setValue(QStringLiteral("key"), key);
        made->setName(name);
        // Tests for null and not for empty, so QString("") is still stored and svgLimits() can
        // check a present but empty SVG.
        if (!svg.isNull())
            made->setSvgIconXml(svg);
        if (AIUser *user = m_store->controller->currentUser())
            user->addPromptsObject(made);
        return made;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each data row as well, so rows that reuse a uniqueId never
        // meet in one store.
        m_store = std::make_unique<StoreFixture>();
        m_store->controller->start();
        QTRY_VERIFY(m_store->controller->currentUser());
    }
    void cleanup() { m_store.reset(); }

    void toolIconName_data()
    {
        QTest::addColumn<QString>("uniqueId");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("local formatting") << "-8" << QVariant() << "format_icon";
        // Having no key, the local translate row gets no tool icon, while -8 above is recognised
        // by its id alone.
        QTest::newRow("local translate") << "-6" << QVariant() << "";
        QTest::newRow("summarize") << "1" << QVariant("summarize") << "summarize_icon";
        QTest::newRow("explain_codes") << "1" << QVariant("explain_codes") << "explaincode_icon";
        QTest::newRow("grammar") << "1" << QVariant("fix_spelling_grammar") << "grammar_icon";
        QTest::newRow("explain_this") << "1" << QVariant("explain_this") << "explain_icon";
        QTest::newRow("change_tone") << "1" << QVariant("change_tone") << "write_icon";
        QTest::newRow("translate") << "1" << QVariant("translate") << "translate_icon";
        QTest::newRow("formatting") << "1" << QVariant("formatting") << "format_icon";
        QTest::newRow("question") << "1" << QVariant("answer_this_question") << "question_icon";
        QTest::newRow("improve_writing") << "1" << QVariant("improve_writing") << "";
        QTest::newRow("custom") << "1" << QVariant("custom_1") << "";
        QTest::newRow("-8 wins over key") << "-8" << QVariant("translate") << "format_icon";
    }
    void toolIconName()
    {
        QFETCH(QString, uniqueId);
        QFETCH(QVariant, key);
        QFETCH(QString, expected);
        // A missing icon is an empty optional, which value_or turns into the empty string used in
        // the table.
        QCOMPARE(PromptIcons::toolIconName(*prompt(uniqueId, key)).value_or(QString()), expected);
    }

    void choice_data()
    {
        QTest::addColumn<QString>("uniqueId");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QString>("asset"); // empty: the SVG
        QTest::addColumn<QString>("letter");
        QTest::newRow("preset with SVG") << "1" << QVariant("translate") << "Translate" << true << ""
                                         << "";
        // The SVG counts as decoded here, yet the custom key still leads to the general asset with
        // a letter.
        QTest::newRow("custom never shows its SVG")
            << "2" << QVariant("custom_1") << "Tidy" << true << "prompt_setting_custom"
            << "T";
        QTest::newRow("preset with bad SVG")
            << "3" << QVariant("summarize") << "Summarize" << false << "prompt_setting_custom"
            << "S";
        // The formatting icon stands alone: the letter is filled in only beside the general custom
        // asset.
        QTest::newRow("formatting without SVG")
            << "-8" << QVariant() << "Formatting" << false << "format_icon"
            << "";
        QTest::newRow("service formatting")
            << "4" << QVariant("formatting") << "Formatting" << false << "format_icon"
            << "";
        // The letter is a whole visible character, not one QChar. This family is three emoji held
        // together by two joiners, 8 UTF-16 units, and cutting it at the first unit would leave
        // half a surrogate pair.
        QTest::newRow("emoji") << "5" << QVariant() << QString::fromUtf8("👩‍👩‍👧 Family") << false
                               << "prompt_setting_custom" << QString::fromUtf8("👩‍👩‍👧");
        // A flag is two regional indicator code points; the x after it must not be taken along.
        QTest::newRow("flag") << "5" << QVariant() << QString::fromUtf8("🇫🇷x") << false
                              << "prompt_setting_custom" << QString::fromUtf8("🇫🇷");
        QTest::newRow("Chinese") << "6" << QVariant() << QString::fromUtf8("翻译") << false
                                 << "prompt_setting_custom" << QString::fromUtf8("翻");
        // The accent is a code point of its own after the e, and both have to stay together.
        QTest::newRow("combining accent") << "7" << QVariant() << QString::fromUtf8("e\u0301clair") << false
                                          << "prompt_setting_custom" << QString::fromUtf8("e\u0301");
        // An empty title has no first character, so the asset is shown with an empty letter.
        QTest::newRow("empty title") << "8" << QVariant() << "" << false << "prompt_setting_custom"
                                     << "";
    }
    void choice()
    {
        QFETCH(QString, uniqueId);
        QFETCH(QVariant, key);
        QFETCH(QString, name);
        QFETCH(bool, decoded);
        QFETCH(QString, asset);
        QFETCH(QString, letter);
        const PromptIcons::Choice made = PromptIcons::choice(*prompt(uniqueId, key, name), decoded);
        // An empty asset column stands for the SVG choice, in which assetName is empty too.
        QCOMPARE(made.kind,
                 asset.isEmpty() ? PromptIcons::Choice::Kind::Svg : PromptIcons::Choice::Kind::Asset);
        QCOMPARE(made.assetName, asset);
        QCOMPARE(made.letter, letter);
    }

    // The service's SVG text is used up to 64 KiB of UTF-8, only for presets.
    void svgLimits()
    {
        const QString padding = QStringLiteral("<!--%1-->");
        // The comment marks take 4 + 3 = 7 characters, so kSvg, the marks and the filling add up
        // to exactly maxSvgBytes. The limit itself is still accepted.
        const QString fits =
            kSvg + padding.arg(QString(PromptIcons::maxSvgBytes - kSvg.size() - 7, QLatin1Char('x')));
        QCOMPARE(fits.toUtf8().size(), PromptIcons::maxSvgBytes);
        QCOMPARE(PromptIcons::svgData(*prompt("1", QStringLiteral("translate"), "T", fits)).size(),
                 PromptIcons::maxSvgBytes);
        // U+00E9 is one character but two bytes in UTF-8. Half of maxSvgBytes such characters
        // already fill the limit, and kSvg and the comment marks push the text over it, although
        // its character count stays below. A check on QString::size() would let it through.
        const QString over = kSvg + padding.arg(QString(PromptIcons::maxSvgBytes / 2, QChar(0x00E9)));
        QVERIFY(over.size() < PromptIcons::maxSvgBytes);
        QVERIFY(PromptIcons::svgData(*prompt("1", QStringLiteral("translate"), "T", over)).isEmpty());
        QVERIFY(PromptIcons::mayUseSvg(*prompt("1", QStringLiteral("translate"), "T", kSvg)));
        QVERIFY(!PromptIcons::mayUseSvg(*prompt("1", QStringLiteral("custom_2"), "T", kSvg)));
        // A preset key is not enough; the SVG text must not be empty either.
        QVERIFY(!PromptIcons::mayUseSvg(*prompt("1", QStringLiteral("translate"), "T", QString(""))));

        // Nothing outside the document: an image element naming a file is refused, embedded data is not.
        const QString image =
            QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                           "xmlns:xlink='http://www.w3.org/1999/xlink' width='16' height='16'>"
                           "<defs><path id='p' d='M0 0h4v4z'/></defs><use xlink:href='#p'/>"
                           "<image width='16' height='16' %1='%2'/></svg>");
        // This document also holds a use element pointing at '#p', so its acceptance shows that
        // references within the document are allowed.
        QVERIFY(!PromptIcons::svgData(
                     *prompt("1", "translate", "T", image.arg("href", "data:image/png;base64,AA==")))
                     .isEmpty());
        // The targets cover an absolute path, a file URL, a web URL and a relative name with a
        // leading space. Each is tried under both xlink:href and href, since either attribute can
        // name the image.
        for (const QString &target :
             {QStringLiteral("/home/user/photo.png"), QStringLiteral("file:///etc/x.png"),
              QStringLiteral("https://example.com/i.png"), QStringLiteral(" red.png")}) {
            QVERIFY(PromptIcons::svgData(*prompt("1", "translate", "T", image.arg("xlink:href", target)))
                        .isEmpty());
            QVERIFY(
                PromptIcons::svgData(*prompt("1", "translate", "T", image.arg("href", target))).isEmpty());
        }
        // The g element is never closed, so the text is not well-formed XML and gives no data.
        QVERIFY(
            PromptIcons::svgData(*prompt("1", "translate", "T", QStringLiteral("<svg><g></svg>"))).isEmpty());
    }

    // The chat page asks by key for the current user's prompt icon.
    void iconForTheChatPage()
    {
        PersistenceController &store = *m_store->controller;
        AIPrompt *translate = prompt("1", QStringLiteral("translate"), "Translate", kSvg);
        // Two rows share the key translate. The one with sortNumber 1 wins over this one with 2,
        // so the lookup returns the other row's "<svg/>".
        translate->setSortNumber(2);
        prompt("2", QStringLiteral("translate"), "Older", QStringLiteral("<svg/>"))->setSortNumber(1);
        // The key explain_this exists only under this second user, so a lookup that ignored the
        // owner would find its icon and fail the check below.
        auto *foreign = m_store->view()->insert<AIUser>();
        foreign->setId(QStringLiteral("other"));
        auto *theirs = m_store->view()->insert<AIPrompt>();
        theirs->setKey(QStringLiteral("explain_this"));
        theirs->setSvgIconXml(kSvg);
        foreign->addPromptsObject(theirs);
        QVERIFY(m_store->view()->saveData());

        QCOMPARE(PromptIcons::svgIconForKey(store, QStringLiteral("translate")), QByteArrayLiteral("<svg/>"));
        QVERIFY(PromptIcons::svgIconForKey(store, QStringLiteral("explain_this")).isEmpty());
        QVERIFY(PromptIcons::svgIconForKey(store, QStringLiteral("missing")).isEmpty());
        // A null key yields no icon, just like an unknown one.
        QVERIFY(PromptIcons::svgIconForKey(store, QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_PromptIcons)
#include "tst_PromptIcons.moc"
