// The rules that name case files, as pure functions of their parts.
#include "fenutest.h"

#include "mainapp/casefilenames.h"

#include <QSet>

class CaseFileNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultSaveAsName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("originalFile");
        QTest::addColumn<QString>("profitFile");
        QTest::addColumn<bool>("planning");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("plate");
        const QString none;
        QTest::newRow("person") << "Max"
                                << "Muster" << none << none << false << QStringList()
                                << "Muster, Max - ESt 2017.tolm2017" << none;
        QTest::newRow("a taken name is proposed all the same")
            << "Max"
            << "Muster" << none << none << false << QStringList{"Muster, Max - ESt 2017.tolm2017"}
            << "Muster, Max - ESt 2017.tolm2017" << none;
        QTest::newRow("original file whose name the person would give")
            << "Max"
            << "Muster"
            << "/alt/Muster, Max - ESt 2017.tolm2016" << none << false << QStringList()
            << "Muster, Max - ESt 2017.tolm2017" << none;
        QTest::newRow("original file of another name")
            << "Max"
            << "Muster"
            << "/alt/Familie.tolm2016" << none << false << QStringList() << "Familie.tolm2017" << none;
        QTest::newRow("profit file of another year keeps its name")
            << "Max"
            << "Muster" << none << "/alt/Laden EÜR 2015.eur2016" << false << QStringList() << "Laden EÜR 2015.tolm2017" << none;
        QTest::newRow("planning numbers even with a person")
            << "Max"
            << "Muster" << none << none << true << QStringList() << "Planspiel1 - ESt 2017.tolm2017" << none;
        QTest::newRow("planning skips taken numbers")
            << none << none << none << none << true
            << QStringList{"Planspiel1 - ESt 2017.tolm2017", "Planspiel2 - ESt 2017.tolm2017"}
            << "Planspiel3 - ESt 2017.tolm2017" << none;
        QTest::newRow("logbook without a person takes the first plate")
            << none << none << none << none << false << QStringList() << "L-AV 2017 - ESt 2017.tolm2017" << "L-AV 2017";
        QTest::newRow("a person comes before the plate")
            << "Max"
            << "Muster" << none << none << false << QStringList() << "Muster, Max - ESt 2017.tolm2017" << "L-AV 2017";
    }

    void defaultSaveAsName()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, originalFile);
        QFETCH(QString, profitFile);
        QFETCH(bool, planning);
        QFETCH(QStringList, taken);
        QFETCH(QString, plate);
        SaveAsNameParts parts;
        parts.firstPlate = plate;
        parts.firstName = first;
        parts.lastName = last;
        parts.originalFile = originalFile;
        parts.profitTakeoverFile = profitFile;
        parts.mode = PROGRAM_MODE::EST;
        parts.extension = QStringLiteral(".tolm2017");
        parts.planning = planning;
        const QSet<QString> takenNames(taken.cbegin(), taken.cend());
        parts.taken = [&takenNames](const QString& name) { return takenNames.contains(name); };
        QTEST(::defaultSaveAsName(parts), "proposal");
    }

    // A case without a person is named by what else names it: the name the
    // logbook's assistant was given, the business's entrepreneur, its firm,
    // the first plate; a number only when nothing does.
    void nameWithoutAPerson_data()
    {
        QTest::addColumn<QString>("caseName");
        QTest::addColumn<QString>("entrepreneurFirst");
        QTest::addColumn<QString>("entrepreneurLast");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("proposal");
        const QString none;
        QTest::newRow("the logbook's given name before its plate")
            << "Firmenwagen" << none << none << none << "L-AV 2017" << "Firmenwagen - ESt 2017.tolm2017";
        QTest::newRow("entrepreneur like a person") << none << "Bernd" << "Brandt" << "Tischlerei Brandt" << none
                                                    << "Brandt, Bernd - ESt 2017.tolm2017";
        QTest::newRow("entrepreneur's last name alone") << none << none << "Brandt" << none << none
                                                        << "Brandt - ESt 2017.tolm2017";
        QTest::newRow("the firm without an entrepreneur")
            << none << none << none << "Tischlerei Brandt" << none << "Tischlerei Brandt - ESt 2017.tolm2017";
        QTest::newRow("blanks name nothing") << "  " << none << none << " " << none << "Datei1 - ESt 2017.tolm2017";
    }

    void nameWithoutAPerson()
    {
        SaveAsNameParts parts;
        QFETCH(QString, caseName);
        QFETCH(QString, entrepreneurFirst);
        QFETCH(QString, entrepreneurLast);
        QFETCH(QString, firm);
        QFETCH(QString, plate);
        parts.caseName = caseName;
        parts.entrepreneurFirstName = entrepreneurFirst;
        parts.entrepreneurLastName = entrepreneurLast;
        parts.firm = firm;
        parts.firstPlate = plate;
        parts.mode = PROGRAM_MODE::EST;
        parts.extension = QStringLiteral(".tolm2017");
        QTEST(::defaultSaveAsName(parts), "proposal");
    }

    void sampleCaseFileName_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("secondLine");
        QTest::addColumn<QString>("path");
        QTest::newRow("cash-basis profit") << quint32(PROGRAM_MODE::EUE) << false << "/daten/muster.eur2017";
        QTest::newRow("second product line") << quint32(PROGRAM_MODE::EUE) << true << "/daten/muster.GEW2017";
        QTest::newRow("logbook") << quint32(PROGRAM_MODE::FAHRTENBUCH) << false << "/daten/muster.fabu2017";
        QTest::newRow("logbook, second product line") << quint32(PROGRAM_MODE::FAHRTENBUCH) << true
                                                       << "/daten/muster.fabu2017";
        QTest::newRow("income tax has none") << quint32(PROGRAM_MODE::EST) << false << QString();
        QTest::newRow("profit among other modes has none")
            << quint32(PROGRAM_MODE::EUE | PROGRAM_MODE::UST) << false << QString();
    }

    void sampleCaseFileName()
    {
        QFETCH(quint32, mode);
        QFETCH(bool, secondLine);
        QTEST(::sampleCaseFileName(PROGRAM_MODE(mode), QStringLiteral("/daten"), secondLine), "path");
    }
};

FENU_TEST_MAIN(CaseFileNamesTest)
#include "tst_casefilenames.moc"
