// The recent-project list as a list model.
#include "fenutest.h"

#include "core/project/programmode.h"
#include "core/recent/recentprojectlist.h"
#include "core/recent/recentprojectmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

class RecentProjectsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    // The model shows the list as it read it, the most recent first, until
    // it is refreshed; a refresh resets it.
    void modelShowsTheListItRead()
    {
        RecentProjectModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        const QString older = FenuTest::homeDir() + QStringLiteral("/Meier & Co.tolm2017");
        const QString newer = FenuTest::homeDir() + QStringLiteral("/Muster.tolm2017");
        RecentProjectList::add(older, PROGRAM_MODE::EST);
        RecentProjectList::add(newer, PROGRAM_MODE::EST);
        QCOMPARE(model.rowCount(), 0);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.refresh();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0).data(RecentProjectModel::PathRole).toString(), newer);
        QCOMPARE(model.index(1).data().toString(), QDir::toNativeSeparators(older));
        QVERIFY(!model.index(2).data().isValid());

        QVERIFY(RecentProjectList::remove(1));
        model.refresh();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0).data(RecentProjectModel::PathRole).toString(), older);
    }
};

FENU_TEST_MAIN(RecentProjectsTest)
#include "tst_recentprojects.moc"
