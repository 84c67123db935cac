/*
 * Checks by pixels which picture the avatar view shows. A name is looked up in the resources and a
 * file name in the avatar folder; a source that can't be resolved gives the template picture.
 */
#include "Views/Common/AvatarView.h"

#include <QApplication>
#include <QImage>
#include <QTest>

class tst_AvatarView : public QObject
{
    Q_OBJECT
private:
    static QImage template_()
    {
        // Returned as a QImage, since that type compares by content.
        return AvatarView::resourceImage(QStringLiteral("avatar_template")).toImage();
    }

private Q_SLOTS:
    void namedImagesComeFromResources()
    {
        AvatarView view;
        QCOMPARE(view.pixmap().toImage(), template_());
        view.setAvatar(AvatarObj::name(QStringLiteral("logo_98_88")));
        QVERIFY(!view.pixmap().isNull());
        QCOMPARE(view.pixmap().toImage(), AvatarView::resourceImage(QStringLiteral("logo_98_88")).toImage());
        QVERIFY(!AvatarView::resourceImage(QStringLiteral("logo-groupchat")).isNull());
        // The first bad name follows a good one, so the template has to replace a picture already
        // shown.
        for (const QString &bad :
             {QStringLiteral("../images/logo_98_88"), QStringLiteral("/etc/x"), QStringLiteral("missing")}) {
            view.setAvatar(AvatarObj::name(bad));
            QCOMPARE(view.pixmap().toImage(), template_());
        }
    }

    void filesOfTheAvatarFolder()
    {
        AvatarView view;
        view.setAvatar(AvatarObj::filePath(QStringLiteral("nobody.png")));
        QTest::qWait(20);
        QCOMPARE(view.pixmap().toImage(), template_());

        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(AvatarObj::avatarImagesDirectory() + QStringLiteral("/red.png")));
        view.setAvatar(AvatarObj::filePath(QStringLiteral("red.png")));
        // The picture may arrive after setAvatar() returns, so the colour is polled.
        QTRY_COMPARE(view.pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    }
};

QTEST_MAIN(tst_AvatarView)
#include "tst_AvatarView.moc"
