/*
 * Checks that listing an object's property names covers what its own class declares, in order of
 * declaration, and leaves out what it inherits.
 */
#include "Foundation/PropertyNames.h"

#include <QTest>

namespace {
class Declares : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int alpha MEMBER alpha)
    Q_PROPERTY(QString beta MEMBER beta)
public:
    int alpha = 0;
    QString beta;
};

// Q_OBJECT gives this class a meta-object of its own, without properties, while alpha and beta are
// still inherited.
class DeclaresNothing : public Declares
{
    Q_OBJECT
};
} // namespace

class tst_PropertyNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyTheClassesOwnProperties()
    {
        Declares declares;
        DeclaresNothing nothing;
        QObject plain;
        QCOMPARE(propertyNames(&declares), (QStringList{"alpha", "beta"}));
        QCOMPARE(propertyNames(&nothing), QStringList());
        // objectName is declared by QObject itself, so it appears for a plain QObject but not for
        // the derived classes above.
        QCOMPARE(propertyNames(&plain), QStringList{"objectName"});
        QCOMPARE(propertyNames(nullptr), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_PropertyNames)
#include "tst_PropertyNames.moc"
