// The ledger of what is not built yet and the answers that come from it.
#include "fenutest.h"

#include "base/log/vnlog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"

#include <QSet>

using namespace KvoServices;

namespace {

const QString kStandardSentence = QStringLiteral("Diese Funktion ist in dieser Programmversion noch nicht verfügbar.");

QString logLine(const QString& operation)
{
    return operation + QStringLiteral(" ist in dieser Ausbaustufe nicht verfügbar");
}

} // namespace

class NotBuiltTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { vn_resetNotAvailableLog(); }

    void rowsAreUniqueAndHaveAnArea()
    {
        QSet<QString> seen;
        for (const NotBuiltOperation& row : notBuiltLedger()) {
            const QString operation = QString::fromUtf8(row.operation);
            QVERIFY2(!seen.contains(operation), row.operation);
            seen.insert(operation);
            QVERIFY2(qstrlen(row.area) > 0, row.operation);
            QCOMPARE(findNotBuilt(operation), &row);
        }
        QVERIFY(!seen.isEmpty());
    }

    // Every row answers as it says: logged once per run, told every time
    // when the user asked for it.
    void everyRowAnswersAsItsNoticeSays_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("told");
        for (const NotBuiltOperation& row : notBuiltLedger())
            QTest::newRow(row.operation) << QString::fromUtf8(row.operation)
                                         << (row.notice == NotAvailableNotice::TellUser);
    }

    void everyRowAnswersAsItsNoticeSays()
    {
        QFETCH(QString, operation);
        QFETCH(bool, told);
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        vn_notAvailable(operation);
        vn_notAvailable(operation);
        QCOMPARE(log.count(logLine(operation)), 1);
        QCOMPARE(script.transcript().size(), told ? 2 : 0);
        if (told) {
            QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
            QCOMPARE(script.last().text, kStandardSentence);
        }
        QVERIFY(!log.contains(QStringLiteral("fehlt im Verzeichnis")));
        vn_resetNotAvailableLog();
        vn_notAvailable(operation);
        QCOMPARE(log.count(logLine(operation)), 2);
    }

    void aGivenSentenceReplacesTheStandardOne()
    {
        const NotBuiltOperation* told = nullptr;
        for (const NotBuiltOperation& row : notBuiltLedger()) {
            if (row.notice == NotAvailableNotice::TellUser)
                told = &row;
        }
        QVERIFY(told);
        ScriptedUserInteraction script;
        vn_notAvailable(
            QString::fromUtf8(told->operation), nullptr,
            MessageText(QStringLiteral("Die Datei \"%1\" bleibt, wie sie ist.")).arg(QStringLiteral("<b>")));
        QCOMPARE(script.last().text, QStringLiteral("Die Datei &quot;&lt;b&gt;&quot; bleibt, wie sie ist."));
    }

    // An operation the ledger does not know is a fault of the program: the
    // log names it and the user is told rather than left wondering.
    void anOperationOutsideTheLedgerIsAFault()
    {
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        vn_notAvailable(QStringLiteral("vnFhoMainWindow::gibtEsNicht"));
        QVERIFY(log.contains(QStringLiteral("vnFhoMainWindow::gibtEsNicht fehlt im Verzeichnis")));
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(!findNotBuilt(QStringLiteral("vnFhoMainWindow::gibtEsNicht")));
    }
};

FENU_TEST_MAIN(NotBuiltTest)
#include "tst_notbuilt.moc"
