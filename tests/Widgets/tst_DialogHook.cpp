#include "Widgets/Windows/DialogHook.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

// The real picker, without a hook: window-modal on its window, one existing file, the given folder and
// types (all of them in its first filter); every way it closes answers once.
class tst_DialogHook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePickerAnswersOnceWhenItCloses_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void thePickerAnswersOnceWhenItCloses()
    {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        QFile image(dir.filePath(QStringLiteral("a.png")));
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.close();
        QWidget window;
        window.show();

        QList<std::optional<QString>> answers;
        DialogHook::openFile(
            {&window, dir.path(), {QStringLiteral("image/jpeg"), QStringLiteral("image/png")}},
            [&answers](const std::optional<QString> &path) { answers.append(path); });
        auto *dialog = window.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
        // The types together first, shown at once, then each alone.
        const QStringList filters = dialog->nameFilters();
        QCOMPARE(filters.size(), 3);
        QCOMPARE(dialog->selectedNameFilter(), filters.first());
        QVERIFY2(filters.first().contains(QLatin1String("*.jpg")) && filters.first().contains(QLatin1String("*.png")),
                 qPrintable(filters.first()));
        QVERIFY(filters.at(1).contains(QLatin1String("*.jpg")) && !filters.at(1).contains(QLatin1String("*.png")));
        QVERIFY(filters.at(2).contains(QLatin1String("*.png")));
        QVERIFY(answers.isEmpty()); // nothing blocks, nothing is answered yet

        if (accept) {
            dialog->selectFile(image.fileName());
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), accept ? std::optional<QString>(image.fileName()) : std::nullopt);
        QTRY_VERIFY(!window.findChild<QFileDialog *>());
    }
};

QTEST_MAIN(tst_DialogHook)
#include "tst_DialogHook.moc"
