#include "core/data/datentyp.h"
#include "fenutest.h"
#include "elstercase.h"

#include "core/case/fallinfoxml.h"
#include "elster/filing/kvoelsterstapeldlg.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

kvoElsterJahressteuerData returnOf(int besitzer)
{
    return kvoElsterJahressteuerData(ProjektIndex::defaultIndex(), besitzer,
                                     kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), besitzer),
                                     false, false, true, false, ElsterAPI::SteuerbescheidRequest());
}

// Changes one byte in the middle of the row's file.
void tamper(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int at = bytes.indexOf("\"submission\"") + 40;
    bytes[at] = bytes.at(at) == 'A' ? 'B' : 'A';
    file.seek(0);
    file.write(bytes);
}

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString batchFolder() const { return m_dir.filePath(QStringLiteral("stapel")); }

private slots:
    void init()
    {
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(m_dir.filePath(QStringLiteral("finanzamt"))));
    }

    void cleanup()
    {
        qunsetenv(TaxOfficeFolder::rootVariable());
        FenuTest::resetGlobalState();
    }

    // A stored return waits, is recorded in its case, is sent once and then
    // shows its ticket.
    void storedReturnIsSentOnce()
    {
        Steuer* steuer = ElsterCase::make(false);
        steuer->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        kvoElsterStapelData batch(batchFolder());
        QString problem;
        const QString id = batch.storeProjekt(returnOf(1), &problem);
        QVERIFY2(!id.isEmpty(), qPrintable(problem));
        QVERIFY(FenuTest::isPrivateFile(QDir(batchFolder()).filePath(id + QStringLiteral(".json"))));
        QCOMPARE(batch.rows().size(), 1);
        const kvoElsterStapelData::Row stored = batch.rows().first();
        QCOMPARE(stored.person, QStringLiteral("Erika Muster"));
        QVERIFY(!stored.damaged && stored.stored.isValid() && !stored.sent.isValid());
        QVERIFY(!steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterStapel, 1).isEmpty());
        const QStringList fields = VNFallInfoXml::entries().last().split(QLatin1Char(','));
        QCOMPARE(fields.at(VNFallInfoXml::ProcessKind), QString::number(kvoAbgabeDaten::ElsterStapel));
        QVERIFY(fields.at(VNFallInfoXml::Ticket).isEmpty());

        const QString ticket = batch.send(id, &problem);
        QVERIFY2(!ticket.isEmpty(), qPrintable(problem));
        QVERIFY(QFile::exists(QDir(m_dir.filePath(QStringLiteral("finanzamt/outbox"))).filePath(ticket + QStringLiteral(".json"))));
        QCOMPARE(batch.rows().first().ticket, ticket);
        QVERIFY(batch.rows().first().sent.isValid());
        QVERIFY(batch.send(id, &problem).isEmpty());
        QCOMPARE(problem, QStringLiteral("Die Erklärung wurde bereits gesendet."));
        QVERIFY(batch.markPrinted(id));
        QVERIFY(batch.rows().first().printed.isValid());
        QVERIFY(batch.remove(id));
        QVERIFY(batch.rows().isEmpty());
    }

    // A byte changed in the folder: the row shows damaged and is neither
    // sent nor printed; the office gets nothing.
    void tamperedRowIsNeverSent()
    {
        ElsterCase::make(false)->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        kvoElsterStapelData batch(batchFolder());
        QString problem;
        const QString id = batch.storeProjekt(returnOf(1), &problem);
        tamper(QDir(batchFolder()).filePath(id + QStringLiteral(".json")));
        QVERIFY(batch.rows().first().damaged);
        QVERIFY(batch.send(id, &problem).isEmpty());
        QVERIFY(problem.contains(QStringLiteral("beschädigt")));
        QVERIFY(batch.pdf(id).isEmpty());
        QVERIFY(!batch.markPrinted(id));
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("finanzamt/outbox"))).entryList(QDir::Files).isEmpty());
        // A name that is no row's is never a path.
        QVERIFY(batch.send(QStringLiteral("../x"), &problem).isEmpty());
        QVERIFY(!batch.remove(QStringLiteral("../x")));
    }

    void dialogPreselects_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("chosen");
        QTest::newRow("not printed") << "selectNotPrinted" << 1;
        QTest::newRow("not sent") << "selectNotSent" << 2;
        QTest::newRow("none") << "selectNone" << 0;
    }

    // Of two rows one is printed: the dialog marks what the command asks.
    void dialogPreselects()
    {
        QFETCH(QString, selection);
        QFETCH(int, chosen);
        ElsterCase::make(false)->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        kvoElsterStapelData batch(batchFolder());
        QString problem;
        QVERIFY(batch.markPrinted(batch.storeProjekt(returnOf(1), &problem)));
        batch.storeProjekt(returnOf(1), &problem);
        kvoElsterStapelDlg dialog(nullptr, selection, batch);
        QCOMPARE(dialog.model()->rowCount(), 2);
        QCOMPARE(dialog.model()->chosenIds().size(), chosen);
    }

    // Sending the chosen rows sends the intact one and says why not the
    // damaged one.
    void dialogSendsChosenRows()
    {
        ElsterCase::make(false)->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
        kvoElsterStapelData batch(batchFolder());
        QString problem;
        const QString damaged = batch.storeProjekt(returnOf(1), &problem);
        batch.storeProjekt(returnOf(1), &problem);
        tamper(QDir(batchFolder()).filePath(damaged + QStringLiteral(".json")));
        kvoElsterStapelDlg dialog(nullptr, QStringLiteral("selectNotSent"), batch);
        KvoServices::ScriptedUserInteraction answers;
        QCOMPARE(dialog.sendChosen(), 1);
        QVERIFY(answers.last().text.contains(QStringLiteral("beschädigt")));
        QStringList shown;
        for (int row = 0; row < 2; ++row)
            shown.append(dialog.model()->index(row, ElsterStapelModel::Gesendet).data().toString());
        QVERIFY(shown.contains(QStringLiteral("beschädigt, nicht gesendet")));
    }
};

FENU_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
