/*
 * Checks the country picker on three levels: the plain functions for matching, sorting and flags,
 * the default country a SignInSheetModel takes from the system region, and a shown sign-in view
 * operated by mouse and keyboard. The fixture supplies the program's own country table and the
 * links. Its region is read through a link at the time of the call, so a test sets f.region before
 * the model's sheetAppeared().
 */
#include "Models/Login/CountryFlag.h"
#include "Models/Login/CountryPicker.h"
#include "Models/Login/SignInSheetModel.h"
#include "ScreenshotLooks.h"
#include "SignInFixture.h"
#include "Views/Login/CountryPickerView.h"
#include "Views/Login/KSSignInAccountView.h"
#include "Views/Login/KSSignInView.h"
#include "Views/Login/SignInAccountStep.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {
// Builds a record for the tests. A null name or abbreviation leaves that optional unset, which is
// different from an empty string and is what the nameless cases need.
Country country(int id, const char *english, const char *abbreviation, std::optional<QString> code)
{
    Country record;
    record.id = id;
    if (english)
        record.english = QString::fromUtf8(english);
    if (abbreviation)
        record.abbreviation = QString::fromLatin1(abbreviation);
    record.code = std::move(code);
    return record;
}

// Reduces records to their names so that two orders can be compared; a record without a name shows
// as "-" and still takes up its place.
QStringList names(const QList<Country> &countries)
{
    QStringList list;
    for (const Country &record : countries)
        list.append(record.english.value_or(QStringLiteral("-")));
    return list;
}
} // namespace

// The country-code picker: its order, default country and search, and choosing in the sheet.
class tst_CountryPicker : public QObject
{
    Q_OBJECT
    SignInFixture f;

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.started); }
    void init() { f.reset(); }

    // Digits are looked for anywhere in the code, with or without a leading plus: "86" finds China
    // (86) and also Taiwan (886). Letters are looked for anywhere in the name regardless of case,
    // so "MAN" finds Germany. A key with both counts as letters: "a1" finds nothing, though the
    // code of "Unnamed" is 1.
    void search_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty") << "" << QStringList{"China", "Germany", "Nowhere", "Taiwan", "Unnamed"};
        QTest::newRow("plus digits") << "+86" << QStringList{"China", "Taiwan"};
        QTest::newRow("digits") << "86" << QStringList{"China", "Taiwan"};
        QTest::newRow("letters anywhere") << "MAN" << QStringList{"Germany"};
        QTest::newRow("letters and digits are letters") << "a1" << QStringList{};
        QTest::newRow("only plus") << "++" << QStringList{};
        QTest::newRow("no code never matches digits") << "4" << QStringList{"Germany"};
    }
    void search()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, shown);
        // All five records have a name, which the dereference in the loop relies on; "Unnamed"
        // lacks only its abbreviation.
        const QList<Country> table{country(1, "China", "cn", "86"), country(2, "Germany", "de", "49"),
                                   country(3, "Nowhere", "nw", std::nullopt),
                                   country(4, "Taiwan", "tw", "886"), country(5, "Unnamed", nullptr, "1")};
        QStringList matched;
        for (const Country &record : table)
            if (CountryPicker::matches(record, key))
                matched.append(*record.english);
        QCOMPARE(matched, shown);
    }

    void orderIsConsistentWithChineseNames()
    {
        QList<Country> table;
        const char *texts[] = {"中国",  "Zambia", "阿尔巴尼亚", "albania", "Brazil",
                               nullptr, "北京",   "Åland",      "Chad"};
        int id = 0;
        // Nine names, one of them missing, repeated 20 times give 180 records with many equal
        // names in mixed scripts. A comparison that contradicted itself could then show up as a
        // different order on the second sort.
        for (int round = 0; round < 20; ++round)
            for (const char *name : texts)
                table.append(country(++id, name, "xx", "1"));
        const QList<Country> once = CountryPicker::sorted(table);
        QCOMPARE(once.size(), table.size());
        // Sorting a sorted list must change nothing. Names are compared rather than ids, so
        // records of equal name may trade places.
        QCOMPARE(names(CountryPicker::sorted(once)), names(once));
        QVERIFY(!once.last().english); // nameless records last
        // The program's own table (Latin names) keeps plain order.
        const QList<Country> real = CountryPicker::sorted(f.table.countrys);
        QVERIFY(!real.isEmpty());
        // Checks each neighbouring pair: the later name must not be less than the earlier one.
        // Equal names pass, and a missing name counts as empty.
        for (int index = 1; index < real.size(); ++index)
            QVERIFY(!(real[index].english.value_or(QString()) < real[index - 1].english.value_or(QString())));
    }

    void defaultChoice_data()
    {
        QTest::addColumn<std::optional<QString>>("region");
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("abbreviation");
        // The region is upper case while the expected abbreviation is lower case, so the lookup
        // must ignore case. The rows below all end at +1 and "us", even "de" when there is no
        // table to find it in.
        QTest::newRow("known") << std::optional<QString>("DE") << false << "+49"
                               << "de";
        QTest::newRow("unknown keeps +1") << std::optional<QString>("zz") << false << "+1"
                                          << "us";
        QTest::newRow("absent") << std::optional<QString>() << false << "+1"
                                << "us";
        QTest::newRow("empty table") << std::optional<QString>("de") << true << "+1"
                                     << "us";
    }
    void defaultChoice()
    {
        QFETCH(std::optional<QString>, region);
        QFETCH(bool, emptyTable);
        QFETCH(QString, code);
        QFETCH(QString, abbreviation);
        f.region = region;
        SignInSheetModel::Links links = f.links();
        if (emptyTable) {
            // Both country links are emptied, in this test's own copy, so the fixture's table
            // stays whole for the other tests.
            links.countries.clear();
            links.countryInfo.clear();
        }
        SignInSheetModel model(ImportLoginInfo{}, links, f.scheduler);
        // The region takes effect here, not in the constructor, so the checks have to follow this
        // call.
        model.sheetAppeared();
        QCOMPARE(model.countryCode(), code);
        QCOMPARE(model.abbreviation(), abbreviation);
        QCOMPARE(model.allCountrys().isEmpty(), emptyTable);
    }

    void flag()
    {
        // A flag is two regional indicator symbols, one for each letter, counted from U+1F1E6 for
        // "a": "u" is 20 further, giving U+1F1FA, and "s" is 18 further, giving U+1F1F8. An empty
        // abbreviation gives an empty string.
        QCOMPARE(countryFlag(QStringLiteral("us")), QString::fromUcs4(U"\U0001F1FA\U0001F1F8"));
        QCOMPARE(countryFlag(QString()), QString());
    }

    void choosingInThePicker()
    {
        KSSignInView view(ImportLoginInfo{}, f.links(), f.scheduler);
        view.show();
        SignInSheetModel &model = view.model();
        SignInAccountStep *step = view.sheet()->accountStep();
        QTest::mouseClick(step->countryButton(), Qt::LeftButton);
        QVERIFY(model.showCountryList());
        QVERIFY(step->pickerArea()->isVisible());
        QVERIFY(!step->sendCodeButton()->isVisible());
        auto *picker = step->pickerArea()->findChild<CountryPickerView *>();

        // A row without a code keeps the picker open.
        model.selectCountry(country(99, "Nowhere", "nw", std::nullopt));
        QVERIFY(model.showCountryList());

        QTest::keyClicks(picker->searchField(), QStringLiteral("+49"));
        QCOMPARE(model.searchKey(), QStringLiteral("+49"));
        const QList<Country> shown = picker->shownCountries();
        QVERIFY(!shown.isEmpty());
        int germany = -1;
        // The row is found by abbreviation because "+49" may match further codes that contain 49,
        // so Germany need not be the first row.
        for (int row = 0; row < shown.size(); ++row)
            if (shown[row].abbreviation == QStringLiteral("de"))
                germany = row;
        QVERIFY(germany >= 0);
        // visualRect() answers in the viewport's coordinates, and the viewport is the widget that
        // receives the list's mouse events, so the click goes there. The row number carries over
        // only because shownCountries() is in the order of the list's model.
        const QRect rect = picker->list()->visualRect(picker->list()->model()->index(germany, 0));
        QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(model.countryCode(), QStringLiteral("+49"));
        QCOMPARE(model.abbreviation(), QStringLiteral("de"));
        QVERIFY(!model.showCountryList());
        QVERIFY(!model.phoneTextEdit());
        QVERIFY(step->sendCodeButton()->isVisible());
        // Takes the last label found inside the button as the one with the code, so a label added
        // after it would break this check.
        QVERIFY(step->countryButton()->findChildren<QLabel *>().last()->text() == QStringLiteral("+49"));
        // The search text stays for the next opening.
        QTest::mouseClick(step->countryButton(), Qt::LeftButton);
        QCOMPARE(picker->searchField()->text(), QStringLiteral("+49"));
        // Esc closes it.
        QTest::keyClick(picker->searchField(), Qt::Key_Escape);
        QVERIFY(!model.showCountryList());
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            KSSignInView view(ImportLoginInfo{}, f.links(), f.scheduler);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.model().openCountryPicker();
            // value(2) gives a default record if the table has fewer than three entries, where an
            // index would be out of range.
            view.model().hoverCountry(view.model().allCountrys().value(2));
            QVERIFY(view.grab().save(
                dir.filePath(QStringLiteral("sign-in-countries-") + look + QStringLiteral(".png"))));
        });
    }
};

QTEST_MAIN(tst_CountryPicker)
#include "tst_CountryPicker.moc"
