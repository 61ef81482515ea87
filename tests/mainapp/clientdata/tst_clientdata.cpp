// The client database through the client state, the processing data of
// FallAngaben, the master-data exchange by the mapping table, its
// difference dialog and the update a load in client-management mode posts.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "modefixture.h"
#include "mvclientfixture.h"
#include "mvpeer.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/case/protokoll.h"
#include "core/commands/wmcommand.h"
#include "core/options/vnoptionsglobal.h"
#include "core/database/vndatasource.h"
#include "core/global/mandantglobal.h"
#include "core/options/vnoptionsdict.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "interview/formcatalog.h"
#include "interview/fieldcheck.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mandverw/mvdlg.h"
#include "mandverw/mvdlgdb.h"
#include "mandverw/mvdlgexchange.h"
#include "mandverw/mvmsg.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QTableWidget>

using FenuTest::MvClientFixture;
using FenuTest::MvPeer;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kPerson = QStringLiteral("Aa_[M]\\Aa0001_\\");

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

QString caseText(const QString& path)
{
    return activeCase()->getValue(path).toQString();
}

// The fixture's mapping replaced by the given rows: page, variant, variable,
// column, type, first and last product year.
void mapOnly(MvClientFixture& clients, const QList<QStringList>& rows)
{
    clients.exec(QStringLiteral("DELETE FROM MandantenFelder"));
    for (const QStringList& row : rows) {
        clients.exec(QStringLiteral("INSERT INTO MandantenFelder VALUES (%1, %2, '%3', %4, '%5', '%6', '%7', '%8')")
                         .arg(row.value(5, QStringLiteral("0")), row.value(6, QStringLiteral("0")), row.at(0),
                              row.at(1), row.at(2), QString(row.at(3)).replace(QLatin1Char('\''), QStringLiteral("''")),
                              QStringLiteral("Feld ") + row.at(2), row.value(4)));
    }
}

// The table's rows: caption, client value, case value.
QList<QStringList> rowsOf(const QTableWidget& table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows.append({table.item(row, 0)->text(), table.item(row, 1)->text(), table.item(row, 2)->text()});
    return rows;
}

QPushButton* button(QDialog& dialog, int id)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

// Counts the client-management updates posted to the window, without
// running them.
class UpdateCounter : public QObject
{
public:
    int clientUpdates = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != vnUpdateGuiEvent::EventType)
            return false;
        if (static_cast<vnUpdateGuiEvent*>(event)->getFlags() & 4096)
            ++clientUpdates;
        return true;
    }
};

} // namespace

class ClientDataTest : public QObject
{
    Q_OBJECT

private:
    // The main window receives the link's messages.
    std::unique_ptr<FenuTest::RecordingWindow> m_window;
    std::unique_ptr<MvPeer> m_link;
    std::unique_ptr<MvClientFixture> m_clients;

    int transfer(int what, bool mv2fho, QTableWidget* table = nullptr, int year = 2018, int mode = 1)
    {
        return vn_mvTransferStammdaten(what, mv2fho, mode, table, &year);
    }

private slots:
    void init()
    {
        CaseFileFixture::startAfresh();
        ModeFixture::startWith();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        m_window = std::make_unique<FenuTest::RecordingWindow>(FenuTest::RecordingWindow::RunsAsTheProgram);
        m_link = std::make_unique<MvPeer>();
        m_clients = std::make_unique<MvClientFixture>();
        m_clients->handOver(*m_link);
    }

    void cleanup()
    {
        ModeFixture::cleanUp();
        m_clients.reset();
        m_link.reset();
        m_window.reset();
    }

    // Connecting sets up the client state from the link; a second call for
    // the same client keeps the connection, another client drops it.
    void connecting()
    {
        QSqlDatabase* first = vn_mvConnectMandantDb();
        QVERIFY(first && first->isOpen());
        MandantGlobal* client = GetMandantGlobal(1);
        QCOMPARE(client->GetMandantNr(), 1);
        QCOMPARE(client->GetFallNr(), 1);
        QCOMPARE(client->GetFallJahr(), 2017);
        QCOMPARE(client->GetMandantDir(), QStringLiteral("10001"));
        QCOMPARE(client->GetMandantNummer(), QStringLiteral("10001"));
        QCOMPARE(vn_mvGetFallPath(), QDir::toNativeSeparators(m_clients->db().folder()) + QStringLiteral("/10001/Berger.tolm2017"));
        QCOMPARE(vn_mvConnectMandantDb(), nullptr);
        QCOMPARE(client->GetDBConnectMandant_Ptr(), first);

        m_link->send(MV_MANDANT_NR, 2);
        QVERIFY(vn_mvConnectMandantDb());
        QCOMPARE(client->GetMandantNr(), 2);
        QVERIFY(client->GetMandantDir().isEmpty());
        QVERIFY(!client->GetPersDataSource(1));
        GetMandantGlobal(-1);
        QVERIFY(!QSqlDatabase::connectionNames().contains(QStringLiteral("fenu-mandanten-1")));
    }

    // The client's folder counts only as one plain name.
    void clientFolder_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("used");
        QTest::newRow("plain") << "10001" << "10001";
        QTest::newRow("parent") << "../x" << "";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("nested") << "a/b" << "";
        QTest::newRow("backslash") << "a\\b" << "";
        QTest::newRow("absolute") << "/etc" << "";
    }

    void clientFolder()
    {
        QFETCH(QString, dir);
        QFETCH(QString, used);
        m_clients->exec(QStringLiteral("UPDATE Mandanten SET Dir = '%1'").arg(dir));
        KvoPlatformApi::LogCapture log;
        QVERIFY(vn_mvConnectMandantDb());
        QCOMPARE(GetMandantGlobal(1)->GetMandantDir(), used);
        QCOMPARE(log.contains(QStringLiteral("kein einfacher Ordnername")), used.isEmpty());
    }

    void caseNumberZero()
    {
        m_link->send(MV_FALL_NR, 0);
        QVERIFY(vn_mvConnectMandantDb());
        QVERIFY(vn_mvGetFallPath().isEmpty());
    }

    // A file that is no SQLite database, or one without the tables, is
    // refused or finds nothing: no crash, nothing changes.
    void badDatabases_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no SQLite") << QByteArray("kein SQLite, nur Text\n") << false;
        QTest::newRow("no tables") << QByteArray() << true;
    }

    void badDatabases()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, opens);
        const QString path = m_clients->folder() + QStringLiteral("/andere.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        m_link->send(MV_DATABASE_PATH, 0, path);
        activeCase()->setValue(kPerson + QStringLiteral("aa1_Name"), DatenTyp("Fall"));
        QCOMPARE(vn_mvConnectMandantDb() != nullptr, opens);
        QTableWidget table;
        QCOMPARE(transfer(1, true, &table), 0);
        QCOMPARE(transfer(4, true), 0);
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Name")), QStringLiteral("Fall"));
    }

    // The processing data go both ways, every value bound: apostrophes stay,
    // an empty date is NULL; a missing row leaves the properties alone.
    void processingData()
    {
        QVERIFY(vn_mvConnectMandantDb());
        vnOptionsDict out(QStringLiteral("FileProperties"));
        out.setData(QStringLiteral("BearbeitungAbgabefrist"), DatenTyp(QDate(2018, 5, 31)));
        out.setData(QStringLiteral("BearbeitungErklaerungBearbeiter"), DatenTyp("O'B"));
        out.setData(QStringLiteral("FallNotiz"), DatenTyp("Rückruf bei O'Brien'); DROP TABLE FallAngaben; --"));
        QCOMPARE(vn_mvTransferFallAngaben(&out, true), 1);
        QCOMPARE(m_clients->value(QStringLiteral("FallAngaben"), QStringLiteral("DatumFrist")).toString(),
                 QStringLiteral("2018-05-31"));
        QVERIFY(m_clients->value(QStringLiteral("FallAngaben"), QStringLiteral("DatumUnterlagen")).isNull());
        QCOMPARE(m_clients->value(QStringLiteral("FallAngaben"), QStringLiteral("Notizen")).toString(),
                 QStringLiteral("Rückruf bei O'Brien'); DROP TABLE FallAngaben; --"));

        vnOptionsDict in(QStringLiteral("FileProperties"));
        QCOMPARE(vn_mvTransferFallAngaben(&in, false), 1);
        QCOMPARE(in.getData(QStringLiteral("BearbeitungAbgabefrist")).toDate(), QDate(2018, 5, 31));
        QCOMPARE(in.getData(QStringLiteral("BearbeitungErklaerungBearbeiter")).toQString(), QStringLiteral("O'B"));
        QCOMPARE(in.getData(QStringLiteral("SteuerpflichtigerMandantennummer")).toQString(), QStringLiteral("10001"));

        GetMandantGlobal(1)->setFallNr(5);
        vnOptionsDict kept(QStringLiteral("FileProperties"));
        kept.setData(QStringLiteral("FallNotiz"), DatenTyp("bleibt"));
        QCOMPARE(vn_mvTransferFallAngaben(&kept, false), 1);
        QCOMPARE(kept.getData(QStringLiteral("FallNotiz")).toQString(), QStringLiteral("bleibt"));
    }

    // One mapping row against one client value and one case value: whether
    // the comparison lists it, and as what.
    void differences_data()
    {
        QTest::addColumn<QStringList>("mapping");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("clientValue");
        QTest::addColumn<QString>("casePath");
        QTest::addColumn<QString>("caseValue");
        QTest::addColumn<bool>("mv2fho");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("listed"); // client and case text; empty: none
        const QString person = kPerson;
        QTest::newRow("both limits 0") << QStringList{"Aa0001_", "0", "aa1_Name", "NameMG"} << "NameMG" << "Berger"
                                       << person + "aa1_Name" << "Bergmann" << true << 2018 << 1
                                       << QStringList{"Berger", "Bergmann"};
        QTest::newRow("from 2019") << QStringList{"Aa0001_", "0", "aa1_Name", "NameMG", "", "2019", "0"} << "NameMG"
                                   << "Berger" << person + "aa1_Name" << "Bergmann" << true << 2018 << 1 << QStringList();
        QTest::newRow("up to 2017") << QStringList{"Aa0001_", "0", "aa1_Name", "NameMG", "", "0", "2017"} << "NameMG"
                                    << "Berger" << person + "aa1_Name" << "Bergmann" << true << 2018 << 1 << QStringList();
        QTest::newRow("INT 0 equals empty") << QStringList{"Aa0001_", "0", "aa1_Religion", "Religion", "INT_TYPE"}
                                            << "Religion" << "" << person + "aa1_Religion" << "0" << true << 2018 << 1
                                            << QStringList();
        QTest::newRow("date") << QStringList{"Aa0001_", "0", "aa1_Geburtsdatum", "Geburtsdatum", "DATE_TYPE"}
                              << "Geburtsdatum" << "14.03.1990" << person + "aa1_Geburtsdatum" << "1990-03-15" << true
                              << 2018 << 1 << QStringList{"14.03.1990", "15.03.1990"};
        QTest::newRow("tax number Neu") << QStringList{"Aa0030_", "4121", "aa30_Steuernummer", "SteuernummerMG"}
                                        << "SteuernummerMG" << "" << "Ad_[M]\\Ad0030_\\ad30_Steuernummer" << "Neu"
                                        << true << 2015 << 1 << QStringList();
        QTest::newRow("identification number slashes")
            << QStringList{"Aa0001_", "0", "aa1_IdentifikationsnummerString", "aa1_IdentifikationsnummerString"}
            << "aa1_IdentifikationsnummerString" << "86/095/742/719" << person + "aa1_IdentifikationsnummerString"
            << "86 095 742 718" << true << 2018 << 1 << QStringList{"86 095 742 719", "86 095 742 718"};
        QTest::newRow("IBAN in blocks, to the database")
            << QStringList{"Aa0020_", "4176", "ad20_IBAN", "IBAN"} << "IBAN" << "DE02 1203 0000 0000 2020 51"
            << "Ad_[M]\\Ad0020_\\ad20_IBAN" << "DE02120300000000202051" << false << 2018 << 1 << QStringList();
        QTest::newRow("tax office state by name")
            << QStringList{"Aa0030_", "4121", "ad31_Bundesland.Beide", "FinanzamtBundesland"} << "FinanzamtBundesland"
            << "Niedersachsen" << "Ad_[M]\\Ad0031_\\ad31_Bundesland.Beide" << "3" << true << 2018 << 1 << QStringList();
        QTest::newRow("state code by name") << QStringList{"Aa0001_", "0", "_aa1_Bundesland", "Bundesland"}
                                            << "Bundesland" << "Bayern" << person + "_aa1_Bundesland" << "3" << true
                                            << 2018 << 1 << QStringList{"Bayern", "Niedersachsen"};
        QTest::newRow("telephone without contact takeover")
            << QStringList{"Aa0001_", "0", "aa1_Telefon", "TelefonMG"} << "TelefonMG" << "0711 4711"
            << person + "aa1_Telefon" << "" << true << 2018 << 1 << QStringList();
        QTest::newRow("telephone, comparison to the database")
            << QStringList{"Aa0001_", "0", "aa1_Telefon", "TelefonMG"} << "TelefonMG" << "0711 4711"
            << person + "aa1_Telefon" << "" << false << 2018 << 1 << QStringList();
        QTest::newRow("occupation in 0x800") << QStringList{"Aa0001_", "0", "aa1_AusgeuebterBeruf", "Beruf"} << "Beruf"
                                             << "Architektin" << person + "aa1_AusgeuebterBeruf" << "" << true << 2018
                                             << 0x800 << QStringList();
        QTest::newRow("outside text as written")
            << QStringList{"Aa0001_", "0", "aa1_Vorname", "VornameMG"} << "VornameMG"
            << "<b>$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))</b>" << person + "aa1_Vorname" << "Lena" << true << 2018 << 1
            << QStringList{"<b>$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))</b>", "Lena"};
    }

    void differences()
    {
        QFETCH(QStringList, mapping);
        QFETCH(QString, column);
        QFETCH(QString, clientValue);
        QFETCH(QString, casePath);
        QFETCH(QString, caseValue);
        QFETCH(bool, mv2fho);
        QFETCH(int, year);
        QFETCH(int, mode);
        QFETCH(QStringList, listed);
        mapOnly(*m_clients, {mapping});
        m_clients->setPersData({{column, clientValue}, {QStringLiteral("mv1_kontaktuebernahme"), QStringLiteral("0")}});
        activeCase()->setValue(casePath, DatenTyp(caseValue));
        if (caseValue.contains(QLatin1Char('-')) && casePath.endsWith(QLatin1String("datum")))
            activeCase()->setValue(casePath, DatenTyp(QDate::fromString(caseValue, Qt::ISODate)));
        QTableWidget table;
        const int count = transfer(1, mv2fho, &table, year, mode);
        QCOMPARE(count, listed.isEmpty() ? 0 : 1);
        if (!listed.isEmpty())
            QCOMPARE(rowsOf(table), (QList<QStringList>{QStringList{QStringLiteral("Feld ") + mapping.at(2)} + listed}));
        // Comparing writes nothing.
        QCOMPARE(m_clients->value(QStringLiteral("PersData"), column).toString(), clientValue);
    }

    // The write runs read each row's tick by its mapping row: the client
    // number row counts in the comparison but not in the import.
    void ticksFollowTheirRows()
    {
        mapOnly(*m_clients, {{"Aa0001_", "0", "aa1_Mandantennummer", "aa1_Mandantennummer"},
                             {"Aa0001_", "0", "aa1_Vorname", "VornameMG"},
                             {"Aa0001_", "0", "aa1_Name", "NameMG"}});
        m_clients->setPersData({{QStringLiteral("VornameMG"), QStringLiteral("Lena")}, {QStringLiteral("NameMG"), QStringLiteral("Berger")}});
        QTableWidget table;
        QCOMPARE(transfer(1, true, &table), 3);
        QCOMPARE(table.item(1, 0)->text(), QStringLiteral("Feld aa1_Vorname"));
        table.item(1, 3)->setCheckState(Qt::Unchecked);
        QCOMPARE(transfer(3, true, &table), 2);
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Vorname")), QString());
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Name")), QStringLiteral("Berger"));
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Mandantennummer")), QStringLiteral("10001"));
    }

    // A column or variable name that is no name of ours is never used.
    void hostileNames()
    {
        mapOnly(*m_clients, {{"Aa0001_", "0", "aa1_Name", "Name = 'x'; DROP TABLE PersData; --"},
                             {"Aa0001_", "0", "aa1_Name;x", "NameMG"},
                             {"Aa0001_", "0", "aa1_Vorname", "VornameMG"}});
        m_clients->setPersData({{QStringLiteral("NameMG"), QStringLiteral("Berger")}});
        activeCase()->setValue(kPerson + QStringLiteral("aa1_Name"), DatenTyp("Fall"));
        activeCase()->setValue(kPerson + QStringLiteral("aa1_Vorname"), DatenTyp("Lena"));
        KvoPlatformApi::LogCapture log;
        QCOMPARE(transfer(5, false), 2);
        QVERIFY(log.contains(QStringLiteral("Datenbankfeld Name = 'x'; DROP TABLE PersData; -- nicht gefunden")));
        QVERIFY(log.contains(QStringLiteral("aa1_Name;x")));
        QCOMPARE(m_clients->value(QStringLiteral("PersData"), QStringLiteral("NameMG")).toString(), QStringLiteral("Berger"));
        QCOMPARE(m_clients->value(QStringLiteral("PersData"), QStringLiteral("VornameMG")).toString(), QStringLiteral("Lena"));
    }

    // What 5 writes the case into PersData (the client number always); what
    // 4 writes every differing row into the case with its conversions.
    void bothDirections()
    {
        mapOnly(*m_clients, {{"Aa0001_", "0", "aa1_Mandantennummer", "aa1_Mandantennummer"},
                             {"Aa0001_", "0", "aa1_Name", "NameMG"},
                             {"Aa0001_", "0", "aa1_FamilienstandString", "Familienstand"},
                             {"Aa0001_", "0", "_aa1_Bundesland", "Bundesland"},
                             {"Aa0020_", "4176", "aa20_BIC", "BIC"}});
        activeCase()->setValue(kPerson + QStringLiteral("aa1_Name"), DatenTyp("O'Brien"));
        activeCase()->setValue(QStringLiteral("Ad_[M]\\Ad0020_\\ad20_BIC"), DatenTyp("NOLADE2HXXX"));
        QCOMPARE(transfer(5, false), 3);
        QCOMPARE(m_clients->value(QStringLiteral("PersData"), QStringLiteral("NameMG")).toString(), QStringLiteral("O'Brien"));
        QCOMPARE(m_clients->value(QStringLiteral("PersData"), QStringLiteral("BIC")).toString(), QStringLiteral("NOLADE2HXXX"));

        vn_neuesProjekt(ProjektIndex::activeIndex());
        m_clients->setPersData({{QStringLiteral("Familienstand"), QStringLiteral("verwitwet")},
                                {QStringLiteral("Bundesland"), QStringLiteral("Bayern")}});
        transfer(4, true);
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Name")), QStringLiteral("O'Brien"));
        QCOMPARE(activeCase()->getValue(kPerson + QStringLiteral("aa1_Familienstand")).toInt(), 2);
        QCOMPARE(activeCase()->getValue(kPerson + QStringLiteral("_aa1_Bundesland")).toInt(), 9);
        QCOMPARE(caseText(QStringLiteral("Ad_[M]\\Ad0020_\\ad20_BIC")), QStringLiteral("NOLADE2HXXX"));
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Mandantennummer")), QStringLiteral("10001"));
    }

    // From the case into the client database: the ticked rows go out, a
    // combined street with its parts; an unticked row stays.
    void ticksToTheDatabase()
    {
        mapOnly(*m_clients, {{"Aa0001_", "0", "aa1_StrasseHausNr", "StrasseHNrMG"},
                             {"Aa0001_", "0", "aa1_Vorname", "VornameMG"}});
        activeCase()->setValue(kPerson + QStringLiteral("aa1_StrasseHausNr"), DatenTyp("Am Markt 3b, Hinterhaus"));
        activeCase()->setValue(kPerson + QStringLiteral("aa1_Vorname"), DatenTyp("Lena"));
        QTableWidget table;
        QCOMPARE(transfer(1, false, &table), 2);
        table.item(1, 3)->setCheckState(Qt::Unchecked);
        QCOMPARE(transfer(2, false, &table), 2);
        QVERIFY(m_clients->value(QStringLiteral("PersData"), QStringLiteral("VornameMG")).toString().isEmpty());
        const QMap<QString, QString> parts{{"mv1_NurStrasse", "Am Markt"}, {"mv1_Hausnummer", "3"},
                                           {"mv1_Hausnummerzusatz", "b"}, {"mv1_HausnummerUndZusatz", "3b"},
                                           {"mv1_Adressergaenzung", "Hinterhaus"}, {"StrasseHNrMG", "Am Markt 3b, Hinterhaus"}};
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            QCOMPARE(m_clients->value(QStringLiteral("PersData"), it.key()).toString(), it.value());
    }

    // After the import of everything the spouse's data go unless the
    // couple is married in the tax year.
    void spouseCleanUp_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kept");
        QTest::newRow("single") << 0 << false;
        QTest::newRow("married") << 1 << true;
    }

    void spouseCleanUp()
    {
        QFETCH(int, status);
        QFETCH(bool, kept);
        mapOnly(*m_clients, {});
        activeCase()->setValue(kPerson + QStringLiteral("aa1_Familienstand"), DatenTyp(status));
        if (status == 1) {
            activeCase()->setValue(kPerson + QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(QDate(2010, 5, 1)));
            activeCase()->setValue(kPerson + QStringLiteral("aa1_beideEintragen"), DatenTyp(true));
        }
        activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), DatenTyp("Jan"));
        transfer(4, true);
        QCOMPARE(caseText(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname")), kept ? QStringLiteral("Jan") : QString());
    }

    // Every row of the stand-in's mapping names a field of our forms on its
    // page (or the page's fallback).
    void seedNamesOurFields()
    {
        for (int year : {2015, 2018}) {
            const QList<vnMVDialogLocator> locators = vn_mvBuildDialogLocators(false, year, true);
            for (const MvMapping& mapping : mvMappingSeed()) {
                if ((mapping.fromYear && mapping.fromYear > year) || (mapping.toYear && mapping.toYear < year))
                    continue;
                bool found = false;
                for (const vnMVDialogLocator& locator : locators) {
                    if (locator.page + QLatin1Char('_') != mapping.page || locator.variant != mapping.variant
                        || !locator.pageVariables)
                        continue;
                    QString field = mapping.field;
                    Variable* variable = locator.pageVariables->getVar(field, QString(), false);
                    if (!variable) {
                        field.replace(QLatin1String("aa20_"), QLatin1String("ad20_")).replace(QLatin1String("aa30_"), QLatin1String("ad30_"));
                        variable = locator.pageVariables->getVar(field, QString(), false);
                    }
                    found = variable && variable->schema();
                }
                QVERIFY2(found, qPrintable(mapping.page + mapping.field));
            }
        }
    }

    // Nothing differs: no dialog, the result 0.
    void noDifferences()
    {
        mapOnly(*m_clients, {{"Aa0001_", "0", "aa1_Name", "NameMG"}});
        ScriptedUserInteraction script;
        int year = 2018;
        QCOMPARE(vn_mvShowImportDialog(nullptr, 1, 1, &year), 0);
        QVERIFY(script.transcript().isEmpty());
    }

    // The dialog's buttons: OK writes the ticked rows, cancel nothing, help
    // keeps it open; unticking every row writes nothing and still counts.
    void dialogButtons_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("untickAll");
        QTest::addColumn<QString>("name");
        QTest::newRow("OK") << QList<int>{900} << false << "Berger";
        QTest::newRow("cancel") << QList<int>{901} << false << "Fall";
        QTest::newRow("help, then OK") << QList<int>{903, 900} << false << "Berger";
        QTest::newRow("all unticked") << QList<int>{900} << true << "Fall";
    }

    void dialogButtons()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, untickAll);
        QFETCH(QString, name);
        mapOnly(*m_clients, {{"Aa0001_", "0", "aa1_Name", "NameMG"}, {"Aa0001_", "0", "aa1_Vorname", "VornameMG"}});
        m_clients->setPersData({{QStringLiteral("NameMG"), QStringLiteral("Berger")}, {QStringLiteral("VornameMG"), QStringLiteral("Lena")}});
        activeCase()->setValue(kPerson + QStringLiteral("aa1_Name"), DatenTyp("Fall"));
        ScriptedUserInteraction script;
        QList<bool> openAfterClick;
        script.answerDialog([&](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>();
            if (untickAll) {
                for (int row = 0; row < table->rowCount(); ++row)
                    table->item(row, 3)->setCheckState(Qt::Unchecked);
            }
            bool finished = false;
            QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] { finished = true; });
            for (int id : clicks) {
                button(dialog, id)->click();
                openAfterClick.append(!finished);
            }
            return dialog.result();
        });
        int year = 2018;
        QCOMPARE(vn_mvShowImportDialog(nullptr, 1, 1, &year), 2);
        QCOMPARE(script.last().title, QStringLiteral("Unterschiede beim Einladen (Mandantendaten -> Fall)"));
        QCOMPARE(openAfterClick.first(), clicks.first() == 903);
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Name")), name);
    }

    // Title and header by direction, sizes, every row in view and never
    // taller than the screen allows.
    void dialogShape_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("column");
        QTest::newRow("save") << 0 << "Unterschiede beim Speichern (Fall -> Mandantendaten)" << "Speichern";
        QTest::newRow("load") << 1 << "Unterschiede beim Einladen (Mandantendaten -> Fall)" << "Importieren";
    }
    void dialogShape()
    {
        QFETCH(int, direction);
        // Seven differences: more than the dialog's first height shows.
        const QList<QStringList> fields{{"aa1_Name", "NameMG", "Berger"},      {"aa1_Vorname", "VornameMG", "Anna"},
                                        {"aa1_Strasse", "mv1_NurStrasse", "Hauptstraße"}, {"aa1_Wohnort", "Ort", "Kassel"},
                                        {"aa1_AusgeuebterBeruf", "Beruf", "Architektin"}, {"aa1_Hausnummer", "mv1_Hausnummer", "12"},
                                        {"aa1_Postleitzahl", "PLZ", "34117"}};
        QList<QStringList> mapping;
        QMap<QString, QString> values;
        for (const QStringList& field : fields) {
            mapping.append({QStringLiteral("Aa0001_"), QStringLiteral("0"), field.at(0), field.at(1)});
            values.insert(field.at(1), field.at(2));
        }
        mapOnly(*m_clients, mapping);
        m_clients->setPersData(values);
        vnMVImportDialog dialog(nullptr, direction, 1, 2018);
        QCOMPARE(dialog.count(), 7);
        QTEST(dialog.windowTitle(), "title");
        QTEST(dialog.table()->horizontalHeaderItem(3)->text(), "column");
        QCOMPARE(dialog.table()->horizontalHeader()->sectionSize(0), 200);
        QCOMPARE(dialog.maximumHeight(), QGuiApplication::primaryScreen()->availableGeometry().height() - 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.table()->verticalScrollBar()->isVisible(), false);
        for (int id : {900, 901, 903})
            QVERIFY(button(dialog, id));
        QCOMPARE(button(dialog, 901)->text(), QStringLiteral("Abbrechen"));
    }

    // A client value the case cannot hold (a date that does not exist) or
    // that fails its field's check as a typed entry would (a postcode with a
    // letter) is listed with the field's message, not ticked and not
    // tickable, never written, and the command that takes everything says
    // what it left out; a valid value beside it goes in.
    void impossibleClientValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("kept");
        QTest::newRow("31 February") << "aa1_Geburtsdatum" << "Geburtsdatum" << "DATE_TYPE" << "31.02.1990"
                                     << QVariant(QDate(1990, 3, 14));
        QTest::newRow("postcode with a letter") << "aa1_Postleitzahl" << "PLZ" << "" << "99999x"
                                                << QVariant(QStringLiteral("30159"));
    }
    void impossibleClientValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(QString, stored);
        QFETCH(QVariant, kept);
        const QString path = kPerson + field;
        const auto keeps = [&path, &kept] {
            const DatenTyp value = activeCase()->getValue(path);
            return kept.type() == QVariant::Date ? value.toDate() == kept.toDate() : value.toQString() == kept.toString();
        };
        mapOnly(*m_clients, {{"Aa0001_", "0", field, column, type}, {"Aa0001_", "0", "aa1_Name", "NameMG"}});
        m_clients->setPersData({{QStringLiteral("NameMG"), QStringLiteral("Berger")}});
        // As another client-management program may have stored it.
        m_clients->exec(QStringLiteral("UPDATE PersData SET %1 = '%2'").arg(column, stored));
        activeCase()->setValue(path, kept.type() == QVariant::Date ? DatenTyp(kept.toDate()) : DatenTyp(kept.toString()));
        QTableWidget table;
        QCOMPARE(transfer(1, true, &table), 2);
        QCOMPARE(table.item(0, 3)->checkState(), Qt::Unchecked);
        QVERIFY(!(table.item(0, 3)->flags() & Qt::ItemIsEnabled));
        QCOMPARE(table.item(0, 1)->text(), stored + QStringLiteral(" (ungültig)"));
        const QStringList invalid = vn_mvInvalidRows(table);
        QCOMPARE(invalid.size(), 1);
        QVERIFY2(invalid.first().startsWith(QStringLiteral("Feld ") + field + QStringLiteral(": ")), qPrintable(invalid.first()));
        // The field's own message, as at the field.
        const FieldDef* def = FormCatalog::instance().field(kPerson + field);
        QVERIFY(def);
        QVERIFY2(invalid.first().endsWith(FieldCheck::check(*def, stored).hint), qPrintable(invalid.first()));
        QCOMPARE(table.item(1, 3)->checkState(), Qt::Checked);
        // Even ticked, the write leaves it out.
        table.item(0, 3)->setCheckState(Qt::Checked);
        QCOMPARE(transfer(3, true, &table), 2);
        QVERIFY(keeps());
        QCOMPARE(caseText(kPerson + QStringLiteral("aa1_Name")), QStringLiteral("Berger"));

        ScriptedUserInteraction script;
        QCOMPARE(SendQtWmCommand(*m_window, CommandId::ImportClientMasterData, 0), 1l);
        QVERIFY(keeps());
        QVERIFY2(script.last().text.contains(QStringLiteral(": &quot;") + stored + QStringLiteral("&quot;")),
                 qPrintable(script.last().text));
    }

    // What the user changed in the case goes back into the client database
    // when the case is saved, through the difference dialog in that
    // direction; cancelled, the database keeps its value.
    void savedChangesGoBack_data()
    {
        QTest::addColumn<int>("click");
        QTest::addColumn<QString>("job");
        QTest::newRow("confirmed") << 900 << "Bauzeichnerin";
        QTest::newRow("cancelled") << 901 << "Architektin";
    }
    void savedChangesGoBack()
    {
        QFETCH(int, click);
        QFETCH(QString, job);
        mapOnly(*m_clients, {{"Aa0001_", "0", "aa1_AusgeuebterBeruf", "Beruf"}});
        m_clients->setPersData({{QStringLiteral("Beruf"), QStringLiteral("Architektin")}});
        const QString path = m_clients->casePath();
        CaseFileFixture::writeCase(path);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-mv=1")});
        m_link->send(MV_OPEN_PATH, 0, path);
        ScriptedUserInteraction script;
        vnCommandEvt open(m_window.get(), 1315);
        QCOMPARE(m_window->fOpen(&open, 1, ProjektIndex::activeIndex(), 0, QString()), 1);
        // What the open left to the event loop runs before the user can type,
        // and not in the middle of the save, whose write lets the loop turn.
        QCoreApplication::processEvents();
        activeCase()->setValue(kPerson + QStringLiteral("aa1_AusgeuebterBeruf"), DatenTyp(QStringLiteral("Bauzeichnerin")));
        QList<QStringList> shown;
        script.answerDialog([&](QDialog& dialog) {
            shown = rowsOf(*dialog.findChild<QTableWidget*>());
            button(dialog, click)->click();
            return dialog.result();
        });
        vnCommandEvt save(m_window.get(), CommandId::SaveCase);
        QCOMPARE(m_window->save(&save, ProjektIndex::activeIndex(), 0, QString()), 1);
        QCOMPARE(script.last().title, QStringLiteral("Unterschiede beim Speichern (Fall -> Mandantendaten)"));
        QCOMPARE(shown, (QList<QStringList>{{"Feld aa1_AusgeuebterBeruf", "Architektin", "Bauzeichnerin"}}));
        QCOMPARE(m_clients->value(QStringLiteral("PersData"), QStringLiteral("Beruf")).toString(), job);
    }

    // The processing data come from FallAngaben, except into a case made by
    // a data takeover, which keeps its own unless the user takes the
    // client's master data.
    void takeoverCaseKeepsItsProcessingData_data()
    {
        QTest::addColumn<bool>("madeByTakeover");
        QTest::addColumn<int>("what");
        QTest::addColumn<QDate>("deadline");
        QTest::newRow("opened case") << false << 1 << QDate(2018, 5, 31);
        QTest::newRow("case of a takeover") << true << 1 << QDate(2018, 7, 31);
        QTest::newRow("case of a takeover, client's data taken") << true << 4 << QDate(2018, 5, 31);
    }
    void takeoverCaseKeepsItsProcessingData()
    {
        QFETCH(bool, madeByTakeover);
        QFETCH(int, what);
        mapOnly(*m_clients, {});
        m_clients->exec(QStringLiteral("UPDATE FallAngaben SET DatumFrist = '2018-05-31'"));
        vnOptionsGlobal::updateOptionData(DatenTyp(QDate(2018, 7, 31)), QStringLiteral("BearbeitungAbgabefrist"),
                                          QStringLiteral("FileProperties"));
        if (madeByTakeover)
            ProjektIndex::activeIndex().GetProtokoll()->Add(Protokoll_::DatenuebernahmeFertig, 0);
        QTableWidget table;
        QCOMPARE(transfer(what, true, what == 1 ? &table : nullptr), 0);
        QTEST(vnOptionsGlobal::getOptionData(QStringLiteral("BearbeitungAbgabefrist"), QStringLiteral("FileProperties"))
                  .toDate(),
              "deadline");
    }

    // A load in client-management mode with a client number posts the
    // update once; outside the mode none.
    void loadPostsTheClientUpdate_data()
    {
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<int>("posted");
        QTest::newRow("client management") << true << 1;
        QTest::newRow("outside") << false << 0;
    }

    void loadPostsTheClientUpdate()
    {
        QFETCH(bool, clientManagement);
        QFETCH(int, posted);
        const QString path = m_clients->casePath();
        CaseFileFixture::writeCase(path);
        if (clientManagement)
            HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-mv=1")});
        m_link->send(MV_OPEN_PATH, 0, path);
        FenuTest::RecordingWindow& window = *m_window;
        UpdateCounter counter;
        window.installEventFilter(&counter);
        ScriptedUserInteraction script;
        vnCommandEvt open(&window, 1315);
        if (clientManagement)
            QCOMPARE(window.fOpen(&open, 1, ProjektIndex::activeIndex(), 0, QString()), 1);
        else
            QVERIFY(vn_mvPostClientUpdate(&window) == false);
        QCoreApplication::sendPostedEvents(&window, vnUpdateGuiEvent::EventType);
        QCOMPARE(counter.clientUpdates, posted);
    }
};

FENU_TEST_MAIN(ClientDataTest)
#include "tst_clientdata.moc"
