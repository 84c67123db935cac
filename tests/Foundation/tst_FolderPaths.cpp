/*
 * Checks how a path is resolved against a folder: a regular file that really lies inside comes
 * back as its canonical path, and anything else as an empty string. The rows give paths relative
 * to a temporary root together with the expected remainder below the real folder. For each row the
 * test builds the same small tree of files and links, then asks twice, naming the folder directly
 * and through a link.
 */
#include "Foundation/FolderPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A path is judged where it really leads: a file reached through a link counts where the link points.
class tst_FolderPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void existingFileInside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // relative to the real folder; empty: refused

        QTest::newRow("file") << "folder/a.png" << "a.png";
        QTest::newRow("nested file") << "folder/sub/b.png" << "sub/b.png";
        // The text starts with the folder's name, so a plain prefix comparison would accept it;
        // resolved, it is outside.png next to the folder.
        QTest::newRow("climbs out") << "folder/../outside.png" << "";
        QTest::newRow("link to a file inside") << "folder/to-a" << "a.png";
        QTest::newRow("link leading out") << "folder/to-outside" << "";
        QTest::newRow("dangling link") << "folder/dangling" << "";
        QTest::newRow("missing") << "folder/none.png" << "";
        QTest::newRow("a folder") << "folder/sub" << "";
        QTest::newRow("the folder itself") << "folder" << "";
        QTest::newRow("through a linked folder") << "linked/a.png" << "a.png";
    }

    void existingFileInside()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("folder/sub")));
        for (const char *name : {"folder/a.png", "folder/sub/b.png", "outside.png"}) {
            QFile file(root.filePath(name));
            // Opening for writing is enough to create the empty file.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root.filePath("folder/a.png"), root.filePath("folder/to-a")));
        QVERIFY(QFile::link(root.filePath("outside.png"), root.filePath("folder/to-outside")));
        // gone.png is never created, so this link has no target.
        QVERIFY(QFile::link(root.filePath("folder/gone.png"), root.filePath("folder/dangling")));
        QVERIFY(QFile::link(root.filePath("folder"), root.filePath("linked")));

        // The temporary directory may itself be reached through a link, so expectations are built
        // on the canonical folder. For "linked/a.png" the result is this path plus "/a.png".
        const QString realFolder = QDir(root.filePath("folder")).canonicalPath();
        // The folder may be named through a link as well.
        for (const QString &folder : {root.filePath("folder"), root.filePath("linked")}) {
            const QString found = FolderPaths::existingFileInside(root.filePath(path), folder);
            QCOMPARE(found, expected.isEmpty() ? QString() : realFolder + QLatin1Char('/') + expected);
        }
    }
};

QTEST_GUILESS_MAIN(tst_FolderPaths)
#include "tst_FolderPaths.moc"
