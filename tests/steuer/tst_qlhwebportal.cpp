// The association's web portal: the member record with its tables and XML,
// and one exchange with the stand-in portal component.
#include "core/options/vnoption.h"
#include "fenutest.h"

#include "casefixture.h"

#include "portalstore.h"

#include "base/dirs/directories.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/text/checkedreader.h"
#include "interview/formcatalog.h"
#include "core/ini/fenuini.h"
#include "gui/dialogs/vnlogin.h"
#include "imports/plh/plhimportdialog.h"
#include "kvoservices/credentials/credentialstore.h"
#include "kvoservices/message/message.h"
#include "steuer/qlhwebportal/qlhwebportal.h"
#include "steuer/qlhwebportal/qlhwebportalfall.h"
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"
#include "steuer/qlhwebportal/qlhwebportalmitgliedauswahl.h"

#include <QDir>
#include <QDomDocument>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>

using M = KVO_QlhWebPortalMitglied;

namespace {

const QString kCentre = QStringLiteral("4711");
const QString kPassword = QStringLiteral("Pass wort 42");

M memberOf(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return M();
    return M::fromXml(document.documentElement());
}

// A member with the eight mandatory fields.
M completeMember()
{
    M member;
    member.setValue(M::Anrede, QStringLiteral("Herr"));
    member.setValue(M::NName, QStringLiteral("Müller"));
    member.setValue(M::VName, QStringLiteral("Hans"));
    member.setValue(M::Geb, QStringLiteral("01.02.1960"));
    member.setValue(M::Str, QStringLiteral("Lindenstraße 12"));
    member.setValue(M::PLZ, QStringLiteral("30159"));
    member.setValue(M::Ort, QStringLiteral("Hannover"));
    member.setValue(M::Tel, QStringLiteral("0511 1234"));
    return member;
}

QStringList exchangeFiles()
{
    return QDir(KVO_ApplicationDirectories::getWriteableHomeDir())
        .entryList({QStringLiteral("qlhwebportal*")}, QDir::Files);
}

const QString kPerson = QStringLiteral("Aa_[M]\\Aa0001_\\");
const QString kPartner = QStringLiteral("Aa_[M]\\Aa0006_\\");
const QString kBank = QStringLiteral("Ad_[M]\\Ad0020_\\");
const QString kTaxNumbers = QStringLiteral("Ad_[M]\\Ad0031_\\");

// A store that takes nothing, as without a reachable Secret Service.
class UnreachableStore : public KvoServices::CredentialStore
{
public:
    bool write(const QString&, const QString&) override { return false; }
    std::optional<QString> read(const QString&) override { return std::nullopt; }
};

// Fills the login box and confirms it; records what the box showed.
KvoServices::ScriptedUserInteraction::DialogStep fillLogin(const QString& login, const QString& password, bool save,
                                                           QString* shownPassword = nullptr, bool* shownSave = nullptr)
{
    return [=](QDialog& dialog) {
        auto& box = static_cast<vnLoginDialog&>(dialog);
        if (shownPassword)
            *shownPassword = box.password();
        if (shownSave)
            *shownSave = box.save();
        box.setValues(login, password, save);
        return int(QDialog::Accepted);
    };
}

// Chooses the row of the surname in the selection dialog.
KvoServices::ScriptedUserInteraction::DialogStep chooseMember(const QString& surname)
{
    return [=](QDialog& dialog) {
        auto* view = dialog.findChild<QTableView*>();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 1).data().toString() == surname)
                view->setCurrentIndex(view->model()->index(row, 0));
        }
        return int(QDialog::Accepted);
    };
}

// Unticks the rows of the captions in the difference dialog and confirms it.
KvoServices::ScriptedUserInteraction::DialogStep confirmDifferences(const QStringList& untick, QStringList* shown)
{
    return [=](QDialog& dialog) {
        PlhImportDiffModel* model = static_cast<PlhImportDialog&>(dialog).model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            shown->append(index.data().toString());
            if (untick.contains(index.data().toString()))
                model->setData(index, Qt::Unchecked, Qt::CheckStateRole);
        }
        dialog.accept();
        return dialog.result();
    };
}

// Offers the fee basis the box shows in *offered and enters the value.
KvoServices::ScriptedUserInteraction::DialogStep enterBmg(double value, double* offered = nullptr)
{
    return [=](QDialog& dialog) {
        auto& input = static_cast<QInputDialog&>(dialog);
        if (offered)
            *offered = input.doubleValue();
        input.setDoubleValue(value);
        return int(QDialog::Accepted);
    };
}

QStringList titles(const KvoServices::ScriptedUserInteraction& script)
{
    QStringList shown;
    for (const KvoServices::TranscriptEntry& entry : script.transcript())
        shown << entry.title;
    return shown;
}

// The centre's member of that surname, from the store as it is now.
QMap<QString, QString> storedMember(const QString& folder, const QString& surname)
{
    PortalStore store(folder);
    QString error;
    store.load(&error);
    for (const PortalMember& member : store.members(kCentre)) {
        if (member.fields.value(QStringLiteral("NName")) == surname)
            return member.fields;
    }
    return {};
}

int storedMemberCount(const QString& folder)
{
    PortalStore store(folder);
    QString error;
    store.load(&error);
    return store.members(kCentre).size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class QlhWebPortalTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_portal;
    KvoServices::MemoryCredentialStore m_credentials;

    static QString option(const QString& key)
    {
        vnOption* stored = vnOptionsGlobal::getOption(key, QStringLiteral("Private"));
        return stored ? vnOptionsGlobal::getOptionData(key, QStringLiteral("Private")).toQString() : QStringLiteral("-");
    }

    static QList<KVO_QlhWebPortalMitglied> selectionMembers()
    {
        return vn_qlhReadMitgliedListe(QStringLiteral(
            "<L><MG><MGNr>100001</MGNr><NName>Zander</NName><VName>Hans</VName></MG>"
            "<MG><MGNr>100002</MGNr><NName>Ärger</NName><VName>Eva</VName></MG>"
            "<MG><NName>Adler</NName><VName>Anna</VName></MG></L>"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_portal.isValid());
        // The records know their fields from the forms.
        FormCatalog::instance();
        qputenv("FENU_QLHPORTAL", m_portal.path().toLocal8Bit());
        // Every exchange checks the login in the component: a cheap digest.
        PortalStore::setRoundsForTests(1000);
        PortalStore store(m_portal.path());
        QString error;
        QVERIFY(store.load(&error));
        QVERIFY(store.addLogin(kCentre, kPassword, &error));
        QVERIFY(!store.addMember(kCentre, {{"NName", "Müller"}, {"VName", "Hans"}, {"Anrede", "Herr"}}, &error).isEmpty());
        QVERIFY(!store.addMember(kCentre,
                                 {{"NName", "Möller"}, {"VName", "Eva"}, {"Anrede", "Frau"}, {"Tel", "0511 99"},
                                  {"PLZ", "30159"}, {"BIBAN", "DE02 1203 0000 0000 2020 51"}, {"BInst", "Bank"},
                                  {"StID", "12345678901"}},
                                 &error)
                     .isEmpty());
    }

    void init()
    {
        FenuTest::resetGlobalState();
        qputenv(KVO_ApplicationDirectories::installVariable(), QByteArray(QLHWEBPORTAL_DIR));
        qunsetenv("FENU_QLHPORTAL_FAULT");
        KVO_QlhWebPortal::setTimeLimits(KVO_QlhWebPortal::TimeLimits());
        KvoServices::CredentialStore::install(&m_credentials);
        m_credentials.write(QStringLiteral("PasswordQLHWebportal"), QString());
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("QLHWebPortalLogging"));
    }

    void cleanup()
    {
        for (const QString& name : exchangeFiles())
            QFile::remove(KVO_ApplicationDirectories::getWriteableHomeDir() + name);
    }

    // --- the member record ---

    void fromXmlKeepsTheExchangedFieldsCleaned_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value"); // null: the key is absent
        QTest::newRow("trimmed") << "NName" << "  Müller " << "Müller";
        QTest::newRow("Herr") << "Anrede" << "Herr" << "Herr";
        QTest::newRow("herr") << "Anrede" << "herr" << "";
        QTest::newRow("partner Frau") << "AnredeP" << " Frau" << "Frau";
        QTest::newRow("midnight") << "Geb" << "01.02.1960 00:00:00" << "01.02.1960";
        QTest::newRow("no calendar check") << "GebP" << "31.02.2017" << "31.02.2017";
        QTest::newRow("one digit") << "Geb" << "1.2.2017" << "";
        QTest::newRow("time of day") << "Geb" << "01.02.1960 12:00:00" << "";
        QTest::newRow("account number") << "BKto" << "123" << QString();
        QTest::newRow("fee basis") << "BMG" << "100,00" << QString();
        QTest::newRow("unknown") << "Foo" << "x" << QString();
        QTest::newRow("markup stays text") << "Ort" << "<b>$VAL(set(x))</b>" << "<b>$VAL(set(x))</b>";
    }

    void fromXmlKeepsTheExchangedFieldsCleaned()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QDomDocument document;
        QDomElement mg = document.createElement(QStringLiteral("MG"));
        QDomElement child = document.createElement(tag);
        child.appendChild(document.createTextNode(text));
        mg.appendChild(child);
        const M member = M::fromXml(mg);
        QCOMPARE(member.value(tag), value);
        QCOMPARE(member.value(tag).isNull(), value.isNull());
    }

    void readMitgliedListeSkipsMembersWithoutExchangedFields()
    {
        const QList<M> members = vn_qlhReadMitgliedListe(QStringLiteral(
            "<MGListe><MG><MGNr>1</MGNr><NName>A</NName></MG><MG><BKto>9</BKto></MG><x><MG><Tel/></MG></x>"
            "<MG><MGNr>2</MGNr><NName>B</NName><NName>C</NName></MG></MGListe>"));
        QCOMPARE(members.size(), 3);
        QCOMPARE(members.at(0).value(M::NName), QStringLiteral("A"));
        QCOMPARE(members.at(1).value(M::Tel), QStringLiteral(""));
        QCOMPARE(members.at(2).value(M::NName), QStringLiteral("C"));
        QVERIFY(vn_qlhReadMitgliedListe(QStringLiteral("<MGListe><MG>")).isEmpty());
        QCOMPARE(memberOf(QStringLiteral("<MG><MGNr>7</MGNr></MG>")).value(M::MGNr), QStringLiteral("7"));
    }

    void setValueTakesOnlyTheThirtyKeys()
    {
        M member;
        QVERIFY(member.setValue(M::VV, QStringLiteral("0")));
        QVERIFY(!member.setValue(QStringLiteral("Foo"), QStringLiteral("x")));
        QCOMPARE(member.keys(), QList<QString>{M::VV});
        QCOMPARE(vn_qlhFieldCaptions().size(), 30);
        QCOMPARE(vn_qlhFieldRecords().size(), 26);
    }

    void theRequestHoldsTheMemberInKeyOrder()
    {
        M member = completeMember();
        member.setValue(M::MGNr, QString());
        member.setValue(M::BMG, QStringLiteral("1234,50"));
        member.setValue(M::Titel, QStringLiteral("a]]>b"));
        QString missing;
        QCOMPARE(member.toExportXml(&missing),
                 QStringLiteral("<MGListe>\n"
                                "   <MG>\n"
                                "      <Anrede><![CDATA[Herr]]></Anrede>\n"
                                "      <BMG><![CDATA[1234,50]]></BMG>\n"
                                "      <Geb><![CDATA[01.02.1960]]></Geb>\n"
                                "      <NName><![CDATA[Müller]]></NName>\n"
                                "      <Ort><![CDATA[Hannover]]></Ort>\n"
                                "      <PLZ><![CDATA[30159]]></PLZ>\n"
                                "      <Str><![CDATA[Lindenstraße 12]]></Str>\n"
                                "      <Tel><![CDATA[0511 1234]]></Tel>\n"
                                "      <Titel><![CDATA[a]]]]><![CDATA[>b]]></Titel>\n"
                                "      <VName><![CDATA[Hans]]></VName>\n"
                                "   </MG>\n"
                                "</MGListe>\n"));
        QVERIFY(missing.isEmpty());
        // The split value reads back whole.
        QCOMPARE(vn_qlhReadMitgliedListe(member.toExportXml(&missing)).value(0).value(M::Titel),
                 QStringLiteral("a]]>b"));
        QVERIFY(member.toExportXml(nullptr).isEmpty());
    }

    void aRequestWithMissingOrForeignValuesIsRefused()
    {
        M member = completeMember();
        member.setValue(M::Tel, QString());
        member.setValue(M::PLZ, QStringLiteral(""));
        QString missing;
        QVERIFY(member.toExportXml(&missing).isEmpty());
        QCOMPARE(missing, QStringLiteral("Folgende Angaben fehlen noch:\n\nPostleitzahl\nTelefon privat"));

        member = completeMember();
        member.setValue(M::Ort, QStringLiteral("Łódź"));
        missing.clear();
        QVERIFY(member.toExportXml(&missing).isEmpty());
        QVERIFY2(missing.contains(QStringLiteral("\"Wohnort\"")), qPrintable(missing));
    }

    void lookupRequests()
    {
        QCOMPARE(vn_qlhRequestOneField(QString(), QString()), QString());
        QCOMPARE(vn_qlhRequestOneField(QString(), QStringLiteral("ref")),
                 QStringLiteral("<MGListe>\n   <MG>\n   </MG>\n</MGListe>\n"));
        M member;
        member.setValue(M::MGNr, QStringLiteral("100001"));
        QCOMPARE(member.toLookupRequest(),
                 QStringLiteral("<MGListe>\n   <MG>\n      <MGNr><![CDATA[100001]]></MGNr>\n   </MG>\n</MGListe>\n"));
        CaseFixture fall;
        QCOMPARE(vn_qlhLookupRequestFromFall(fall.steuer()), QString());
        fall.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_QLHWebPortalReferenzID"), DatenTyp(QStringLiteral("ref")));
        QCOMPARE(vn_qlhLookupRequestFromFall(fall.steuer()), vn_qlhRequestOneField(QString(), QStringLiteral("ref")));
    }

    void displayTexts()
    {
        M member;
        QVERIFY(member.toDisplayText(true).isNull());
        member.setValue(M::NName, QStringLiteral("Möller"));
        member.setValue(M::VName, QStringLiteral("Eva"));
        QCOMPARE(member.toDisplayText(true), QStringLiteral("<leer> Möller Eva"));
        member.setValue(M::MGNr, QStringLiteral("7"));
        QCOMPARE(member.toDisplayText(false), QStringLiteral("7 - Möller, Eva"));
        member.setValue(M::NName, QString());
        QCOMPARE(member.toDisplayText(false), QStringLiteral("7 - Eva"));
    }

    void fromFallReadsTheCaseAndTheHolderFallsBackToTheName()
    {
        CaseFixture fall;
        QVERIFY(M::fromFall(nullptr).isEmpty());
        fall.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp(QStringLiteral("Hans")));
        fall.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Müller")));
        fall.set(QStringLiteral("Ad_[M]\\Ad0020_\\ad20_IBAN_Eingabe"), DatenTyp(QStringLiteral("DE02120300000000202051")));
        fall.set(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide"), DatenTyp(QStringLiteral("2181508150")));
        M member = M::fromFall(fall.steuer());
        QCOMPARE(member.value(M::NName), QStringLiteral("Müller"));
        QCOMPARE(member.value(M::BInh), QStringLiteral("Hans Müller"));
        QCOMPARE(member.value(M::StNr), QStringLiteral("2181508150"));
        QVERIFY(member.value(M::Tel).isNull());

        // The first person's own tax number wins over the common one.
        fall.set(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Mann"), DatenTyp(QStringLiteral("2181599999")));
        QCOMPARE(vn_qlhFieldVariables(fall.steuer()).value(M::FAmt), QStringLiteral("ad31_Finanzamt.Mann"));
        QCOMPARE(M::fromFall(fall.steuer()).value(M::StNr), QStringLiteral("2181599999"));
    }

    void differences()
    {
        M portal;
        M fall;
        QVERIFY(vn_qlhCollectDifferences(portal, fall).isEmpty());
        portal.setValue(M::RNr, QStringLiteral("a"));
        fall.setValue(M::RNr, QStringLiteral("b"));
        portal.setValue(M::NName, QStringLiteral(" Müller "));
        fall.setValue(M::NName, QStringLiteral("Müller"));
        QVERIFY(vn_qlhCollectDifferences(portal, fall).isEmpty());

        portal.setValue(M::Tel, QStringLiteral("1 "));
        fall.setValue(M::Ort, QStringLiteral("Köln"));
        DiffDataMap rows = vn_qlhCollectDifferences(portal, fall);
        QCOMPARE(rows.keys(), (QList<QString>{M::Ort, M::Tel}));
        QCOMPARE(rows.value(M::Tel).caption, QStringLiteral("Telefon privat"));
        QCOMPARE(rows.value(M::Tel).portalValue, QStringLiteral("1 "));
        QCOMPARE(rows.value(M::Ort).caseValue, QStringLiteral("Köln"));
        QCOMPARE(rows.value(M::Ort).flag, 0);

        vn_setTestFlags(4);
        QCOMPARE(vn_qlhCollectDifferences(portal, fall).value(M::Tel).caption, QStringLiteral("Telefon privat (Tel)"));
    }

    // A birth date the calendar does not have is shown marked, with why,
    // unticked, and can be neither ticked nor taken over; a real one is
    // offered ticked.
    void anImpossibleBirthDateIsMarked_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("31 February") << "31.02.1985" << true;
        QTest::newRow("29 February of a common year") << "29.02.1985" << true;
        QTest::newRow("a real date") << "28.02.1985" << false;
    }
    void anImpossibleBirthDateIsMarked()
    {
        QFETCH(QString, birth);
        QFETCH(bool, invalid);
        M portal;
        portal.setValue(M::Geb, birth);
        DiffDataMap rows = vn_qlhCollectDifferences(portal, M());
        QCOMPARE(rows.value(M::Geb).invalidReason.isEmpty(), !invalid);
        PlhImportDiffModel model(rows, QStringLiteral("Stammdaten im QLH WebPortal"), true);
        const QModelIndex tick = model.index(0, 0);
        QCOMPARE(model.index(0, 1).data().toString(), invalid ? birth + QStringLiteral(" (ungültig)") : birth);
        QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Ungültig, wird nicht übernommen: ")),
                 invalid);
        QCOMPARE(tick.data(Qt::CheckStateRole).toInt(), int(invalid ? Qt::Unchecked : Qt::Checked));
        QCOMPARE(model.setData(tick, Qt::Checked, Qt::CheckStateRole), !invalid);
        QCOMPARE(bool(model.flags(tick) & Qt::ItemIsUserCheckable), !invalid);
        model.apply(&rows);
        QCOMPARE(rows.value(M::Geb).flag, invalid ? 0 : DIFFDATA::kAccepted);
    }

    // Members of the same name differ in the choice list by birth date and place.
    void sameNamesAreToldApart()
    {
        KVO_QlhWebPortalMitgliedTableModel model(vn_qlhReadMitgliedListe(QStringLiteral(
            "<L><MG><NName>Schmidt</NName><VName>Anna</VName><Geb>03.04.1970</Geb><Ort>Köln</Ort></MG>"
            "<MG><NName>Schmidt</NName><VName>Anna</VName><Geb>01.02.1985</Geb><Ort>Bonn</Ort></MG></L>")));
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, (QStringList{"|Schmidt|Anna|03.04.1970|Köln", "|Schmidt|Anna|01.02.1985|Bonn"}));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Geburtsdatum des Mitgliedes"));
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Wohnort"));
        // Birth dates sort by the calendar.
        KVO_QlhWebPortalMitgliedSortModel sorted;
        sorted.setSourceModel(&model);
        sorted.sort(3, Qt::DescendingOrder);
        QCOMPARE(sorted.index(0, 3).data().toString(), QStringLiteral("01.02.1985"));
    }

    // --- one exchange with the component ---

    void exchangeOutcomes_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("answered") << QByteArray() << kPassword << true << QString();
        QTest::newRow("exit code 3 counts") << QByteArray("exit=3") << kPassword << true << QString();
        QTest::newRow("wrong login") << QByteArray() << QString("falsch") << false
                                     << "Die Anmeldung am Portal ist fehlgeschlagen: BST-Nr. oder Passwort sind falsch.";
        QTest::newRow("crash") << QByteArray("crash") << kPassword << false
                               << "Die Komponente zum Zugriff auf das $TR(QLH WebPortal) wurde unerwartet beendet.";
        QTest::newRow("hang") << QByteArray("sleep=5000") << kPassword << false
                              << "Die Komponente zum Zugriff auf das $TR(QLH WebPortal) antwortet nicht.";
        QTest::newRow("no answer") << QByteArray("noanswer") << kPassword << false
                                   << "Die Antwort des $TR(QLH WebPortal) konnte nicht geöffnet werden.";
        QTest::newRow("empty") << QByteArray("empty") << kPassword << false
                               << "Die Antwort des $TR(QLH WebPortal) ist leer.";
        QTest::newRow("not XML") << QByteArray("notxml") << kPassword << false
                                 << "Die Antwort des $TR(QLH WebPortal) konnte nicht gelesen werden.";
        QTest::newRow("nested too deep") << QByteArray("nested=50000") << kPassword << false
                                         << "Die Antwort des $TR(QLH WebPortal) konnte nicht gelesen werden.";
        QTest::newRow("ERROR and two Msg") << QByteArray("error=Erst;msg=$TR(x)|<b>zwei</b>") << kPassword << false
                                           << "Erst\n$TR(x)\n<b>zwei</b>";
        QTest::newRow("Err without Msg") << QByteArray("msg=") << kPassword << true << QString();
    }

    void exchangeOutcomes()
    {
        QFETCH(QByteArray, fault);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        qputenv("FENU_QLHPORTAL_FAULT", fault);
        // Only the hang waits out a lowered limit: the component sleeps far
        // longer before it does anything, so any shorter limit ends the same.
        if (fault.startsWith("sleep"))
            KVO_QlhWebPortal::setTimeLimits({5000, 50});
        KVO_QlhWebPortal portal;
        portal.setLogin(kCentre);
        portal.setPassword(password);
        QString answer;
        QString text;
        QCOMPARE(portal.callPortal(QStringLiteral("MGExport"), QString(), &answer, &text, false), ok);
        QCOMPARE(text, error);
        if (ok && fault.isEmpty())
            QCOMPARE(vn_qlhReadMitgliedListe(answer).value(0).value(M::NName), QStringLiteral("Müller"));
        QCOMPARE(exchangeFiles(), QStringList());
    }

    void aMissingComponentOrMissingOutParameters()
    {
        QTemporaryDir empty;
        qputenv(KVO_ApplicationDirectories::installVariable(), empty.path().toLocal8Bit());
        KVO_QlhWebPortal portal;
        QString answer = QStringLiteral("alt");
        QString error;
        QVERIFY(!portal.callPortal(QStringLiteral("MGExport"), QString(), &answer, &error, false));
        QCOMPARE(error, QStringLiteral("Die Komponente zum Zugriff auf das $TR(QLH WebPortal) ist nicht installiert."));
        QVERIFY(answer.isEmpty());

        // A component that cannot be started.
        QFile notProgram(QDir(empty.path()).filePath(QStringLiteral("QLHWebPortal")));
        QVERIFY(notProgram.open(QIODevice::WriteOnly));
        notProgram.close();
        QVERIFY(!portal.callPortal(QStringLiteral("MGExport"), QString(), &answer, &error, false));
        QCOMPARE(error, QStringLiteral("Die Komponente zum Zugriff auf das $TR(QLH WebPortal) konnte nicht gestartet werden."));
        QCOMPARE(exchangeFiles(), QStringList());

        // A request the request's code page cannot carry is not sent.
        qputenv(KVO_ApplicationDirectories::installVariable(), QByteArray(QLHWEBPORTAL_DIR));
        QVERIFY(!portal.callPortal(QStringLiteral("MGExport"), QStringLiteral("<MGListe>Łódź</MGListe>"), &answer, &error, false));
        QCOMPARE(error, QStringLiteral("Die Anfrage an das $TR(QLH WebPortal) konnte nicht erzeugt werden."));
        error = QStringLiteral("alt");
        QVERIFY(!portal.callPortal(QStringLiteral("MGExport"), QString(), nullptr, &error, false));
        QCOMPARE(error, QStringLiteral("alt"));
    }

    void loggingKeepsTheFilesAndNeverThePassword()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("QLHWebPortalLogging"));
        KVO_QlhWebPortal portal;
        portal.setLogin(kCentre);
        portal.setPassword(kPassword);
        M member;
        member.setValue(M::MGNr, QStringLiteral("100001"));
        QString answer;
        QString error;
        QVERIFY2(portal.callPortal(QStringLiteral("MGExport"), member.toLookupRequest(), &answer, &error, true),
                 qPrintable(error));
        const QStringList files = exchangeFiles();
        QCOMPARE(files.size(), 3);
        QVERIFY(files.contains(QStringLiteral("qlhwebportal.log")));
        for (const QString& name : files) {
            const QString path = KVO_ApplicationDirectories::getWriteableHomeDir() + name;
            QVERIFY2(FenuTest::isPrivateFile(path), qPrintable(name));
            QVERIFY(!readAll(path).contains(kPassword.toUtf8()));
            if (name.endsWith(QLatin1String("request.xml")))
                QVERIFY(QRegularExpression(QStringLiteral("^qlhwebportal\\d{9}request\\.xml$")).match(name).hasMatch());
        }
        const QByteArray log = readAll(KVO_QlhWebPortal::logPath());
        QVERIFY2(log.contains("-a MGExport -b 4711 -p - -i "), log.constData());
        QVERIFY(log.contains(" -l ") && log.endsWith("Bytes\n") && log.contains(" -n"));
        QVERIFY(!readAll(KvoPlatformApi::Directories::logFile()).contains(kPassword.toUtf8()));
        QFile::remove(KVO_QlhWebPortal::logPath());
    }

    // --- the login ---

    void theLoginKeepsTheOptionsAndThePasswordOnlyWhenSaved()
    {
        KvoServices::ScriptedUserInteraction script;
        script.answerNothing();
        KVO_QlhWebPortal portal;
        QVERIFY(!portal.login());
        QCOMPARE(option(QStringLiteral("LoginQLHWebportal")), QStringLiteral("-"));
        QCOMPARE(option(QStringLiteral("SaveLoginQLHWebportal")), QStringLiteral("-"));

        script.answerDialog(fillLogin(kCentre, kPassword, true));
        QVERIFY(portal.login());
        QCOMPARE(option(QStringLiteral("LoginQLHWebportal")), kCentre);
        QCOMPARE(m_credentials.read(QStringLiteral("PasswordQLHWebportal")).value_or(QString()), kPassword);

        // The next box shows the saved password; saving off clears it.
        QString shown;
        script.answerDialog(fillLogin(kCentre, kPassword, false, &shown));
        QVERIFY(KVO_QlhWebPortal().login());
        QCOMPARE(shown, kPassword);
        QCOMPARE(option(QStringLiteral("SaveLoginQLHWebportal")), QStringLiteral("0"));
        script.answerDialog(fillLogin(kCentre, kPassword, true, &shown));
        QVERIFY(KVO_QlhWebPortal().login());
        QCOMPARE(shown, QString());
        QVERIFY(!readAll(KvoPlatformApi::Directories::logFile()).contains(kPassword.toUtf8()));

        // Without a reachable store nothing is kept: the user is told, and
        // the next box does not show the choice ticked.
        UnreachableStore unreachable;
        KvoServices::CredentialStore::install(&unreachable);
        script.clearTranscript();
        script.answerDialog(fillLogin(kCentre, kPassword, true));
        QVERIFY(KVO_QlhWebPortal().login());
        QCOMPARE(script.transcript().size(), 2);
        QVERIFY2(script.last().text.contains(QStringLiteral("kann auf diesem Computer nicht gespeichert werden")),
                 qPrintable(script.last().text));
        QCOMPARE(option(QStringLiteral("SaveLoginQLHWebportal")), QStringLiteral("0"));
        bool shownSave = true;
        script.answerDialog(fillLogin(kCentre, kPassword, true, &shown, &shownSave));
        QVERIFY(KVO_QlhWebPortal().login());
        QCOMPARE(shown, QString());
        QVERIFY(!shownSave);
        KvoServices::CredentialStore::install(&m_credentials);
    }

    // --- the member selection ---

    void theSelectionFiltersOverTheFilterLine_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("all") << "" << QStringList{"Zander", "Ärger", "Adler"};
        QTest::newRow("any case") << "EVA" << QStringList{"Ärger"};
        QTest::newRow("umlaut") << "är" << QStringList{"Ärger"};
        QTest::newRow("asterisk") << "1*2" << QStringList{"Ärger"};
        QTest::newRow("question mark") << "a?d" << QStringList{"Zander"};
        QTest::newRow("no number") << "leer" << QStringList{"Adler"};
        QTest::newRow("nothing") << "xyz" << QStringList();
    }

    void theSelectionFiltersOverTheFilterLine()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, surnames);
        KVO_QlhWebPortalMitgliedTableModel model(selectionMembers());
        model.setFilter(filter);
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.mitglied(model.index(row, 0)).value(M::NName);
        QCOMPARE(shown, surnames);
        QVERIFY(model.mitglied(model.index(model.rowCount(), 0)).isEmpty());
    }

    void theSelectionSortsByTheLocaleAndKeepsItsHeader()
    {
        // The program's users sort by German rules, whatever the test machine's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FenuIni().writeString(KVO_QlhWebPortalMitgliedAuswahl::headerStateKey(), QString());
        {
            KVO_QlhWebPortalMitgliedAuswahl dialog(selectionMembers(), false);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Mitglied auswählen"));
            QCOMPARE(dialog.findChildren<QPushButton*>().size(), 2);
            auto* view = dialog.findChild<QTableView*>();
            view->sortByColumn(1, Qt::AscendingOrder);
            QStringList sorted;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                sorted << view->model()->index(row, 1).data().toString();
            QCOMPARE(sorted, (QStringList{"Adler", "Ärger", "Zander"}));
            view->sortByColumn(2, Qt::DescendingOrder);
            // "Auswählen" without a current row chooses nothing.
            view->setCurrentIndex(QModelIndex());
            dialog.accept();
            QVERIFY(dialog.selectedMitglied().isEmpty());
            QVERIFY(!dialog.isNeuanlegen());
        }
        QVERIFY(!FenuIni().getString(KVO_QlhWebPortalMitgliedAuswahl::headerStateKey()).isEmpty());
        KVO_QlhWebPortalMitgliedAuswahl again(selectionMembers(), true);
        QCOMPARE(again.windowTitle(), QStringLiteral("Mitglied auswählen oder neu anlegen"));
        QCOMPARE(again.findChild<QTableView*>()->horizontalHeader()->sortIndicatorSection(), 2);
        QCOMPARE(again.findChild<QTableView*>()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(again.findChildren<QPushButton*>().size(), 3);
        // Every heading shows whole, also after the widths kept from before.
        const QHeaderView* header = again.findChild<QTableView*>()->horizontalHeader();
        for (int column = 0; column < header->count(); ++column)
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                     qPrintable(header->model()->headerData(column, Qt::Horizontal).toString()));
    }

    // --- the import into the case ---

    void anImportThatStopsEarlyWritesNothing_data()
    {
        QTest::addColumn<QString>("memberNumber");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong login") << QString() << "falsch" << "Fehler"
                                     << "Die Anmeldung am Portal ist fehlgeschlagen: BST-Nr. oder Passwort sind falsch.";
        QTest::newRow("no member") << "999" << kPassword << "Hinweis"
                                   << "Es wurden keine Mitglieder zu Ihrer Anfrage übermittelt.";
    }

    void anImportThatStopsEarlyWritesNothing()
    {
        QFETCH(QString, memberNumber);
        QFETCH(QString, password);
        QFETCH(QString, title);
        QFETCH(QString, text);
        CaseFixture fall;
        fall.set(kPerson + QStringLiteral("aa1_QLHWebPortalMandantennummer"), DatenTyp(memberNumber));
        const quint64 stamp = fall.steuer()->changeStamp();
        KvoServices::ScriptedUserInteraction script;
        script.answerDialog(fillLogin(kCentre, password, false)).answerChoice(0);
        QVERIFY(!KVO_QlhWebPortal().importMitglied());
        QCOMPARE(script.last().title, title);
        QVERIFY2(script.last().text.contains(text), qPrintable(script.last().text));
        QCOMPARE(fall.steuer()->changeStamp(), stamp);
        QCOMPARE(exchangeFiles(), QStringList());

        // A cancelled login ends silently.
        script.clearTranscript();
        script.answerNothing();
        QVERIFY(!KVO_QlhWebPortal().importMitglied());
        QCOMPARE(script.transcript().size(), 1);
    }

    // An answer nested beyond the limit is refused with its reason and its
    // file; one at the limit is read (its members carry no fields).
    void anAnswerBeyondTheNestingLimitIsRefused_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The member list is the first level.
        QTest::newRow("at the limit") << QByteArray("nested=255") << "Hinweis"
                                      << "Es wurden keine Mitglieder zu Ihrer Anfrage übermittelt.";
        QTest::newRow("a level over it") << QByteArray("nested=256") << "Fehler"
                                         << KvoPlatformApi::CheckedReader::tooDeep();
        QTest::newRow("50,000 levels") << QByteArray("nested=50000") << "Fehler"
                                       << KvoPlatformApi::CheckedReader::tooDeep();
    }

    void anAnswerBeyondTheNestingLimitIsRefused()
    {
        QFETCH(QByteArray, fault);
        QFETCH(QString, title);
        QFETCH(QString, text);
        CaseFixture fall;
        qputenv("FENU_QLHPORTAL_FAULT", fault);
        KvoServices::ScriptedUserInteraction script;
        script.answerDialog(fillLogin(kCentre, kPassword, false));
        QVERIFY(!KVO_QlhWebPortal().importMitglied());
        QCOMPARE(script.last().title, title);
        QVERIFY2(script.last().text.contains(text), qPrintable(script.last().text));
        if (title == QLatin1String("Fehler")) {
            QVERIFY(script.last().text.startsWith(QStringLiteral("Die Antwort des QLH-WebPortal konnte nicht gelesen werden.")));
            QVERIFY2(script.last().text.contains(QRegularExpression(QStringLiteral("qlhwebportal\\d{9}answer\\.xml"))),
                     qPrintable(script.last().text));
        }
        QCOMPARE(exchangeFiles(), QStringList());
    }

    void anImportWithoutChoiceOrDifferencesEndsThere()
    {
        CaseFixture fall;
        KvoServices::ScriptedUserInteraction script;
        // Several members, none chosen: silence.
        script.answerDialog(fillLogin(kCentre, kPassword, false)).answerDialog([](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        });
        QVERIFY(!KVO_QlhWebPortal().importMitglied());
        QCOMPARE(script.transcript().size(), 2);

        // The case holds the member as the portal does.
        fall.set(kPerson + QStringLiteral("aa1_QLHWebPortalMandantennummer"), DatenTyp(QStringLiteral("100001")));
        fall.set(kPerson + QStringLiteral("aa1_Anrede"), DatenTyp(QStringLiteral("Herr")));
        fall.set(kPerson + QStringLiteral("aa1_Name"), DatenTyp(QStringLiteral("Müller ")));
        fall.set(kPerson + QStringLiteral("aa1_Vorname"), DatenTyp(QStringLiteral("Hans")));
        script.clearTranscript();
        script.answerDialog(fillLogin(kCentre, kPassword, false)).answerChoice(0);
        QVERIFY(!KVO_QlhWebPortal().importMitglied());
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        QVERIFY(script.last().text.contains(QStringLiteral("keine Unterschiede")));
    }

    void anImportChoosesAMemberAndWritesTheTickedRows()
    {
        CaseFixture fall;
        KvoServices::ScriptedUserInteraction script;
        QStringList shown;
        script.answerDialog(fillLogin(kCentre, kPassword, false))
            .answerDialog(chooseMember(QStringLiteral("Möller")))
            .answerDialog(confirmDifferences({QStringLiteral("Telefon privat")}, &shown));
        QVERIFY(KVO_QlhWebPortal().importMitglied());
        QVERIFY(!shown.contains(QStringLiteral("Bank")));
        QVERIFY(shown.contains(QStringLiteral("Telefon privat")));
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_Name")).toQString(), QStringLiteral("Möller"));
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_QLHWebPortalMandantennummer")).toQString(), QStringLiteral("100002"));
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_Mandantennummer")).toQString(), QStringLiteral("100002"));
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_IdentifikationsnummerString")).toQString(),
                 QStringLiteral("12 345 678 901"));
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_Wohnort")).toQString(), QStringLiteral("Hannover"));
        QCOMPARE(fall.value(kBank + QStringLiteral("ad20_IBAN")).toQString(), QStringLiteral("DE02120300000000202051"));
        QCOMPARE(fall.value(kBank + QStringLiteral("ad20_BLZ")).toQString(), QStringLiteral("12030000"));
        QCOMPARE(fall.value(kBank + QStringLiteral("ad20_KreditInstitut")).toQString(), QStringLiteral("Beispielbank Direkt"));
        QVERIFY(fall.value(kPerson + QStringLiteral("aa1_Telefon")).toQString().isEmpty());

        // The same member again: what was written no longer differs; the
        // telephone left out, the BIC and the holder, the place from the
        // postcode and the grouped identification number do.
        script.clearTranscript();
        shown.clear();
        script.answerDialog(fillLogin(kCentre, kPassword, false)).answerDialog(
            confirmDifferences({QStringLiteral("Telefon privat")}, &shown));
        QVERIFY(KVO_QlhWebPortal().importMitglied());
        QCOMPARE(shown.join("|"), QStringLiteral("BIC|Inhaber der Bankverbindung|Wohnort|SteuerID|Telefon privat"));

        // A cancelled difference dialog writes nothing and answers true.
        const quint64 stamp = fall.steuer()->changeStamp();
        script.answerDialog(fillLogin(kCentre, kPassword, false)).answerDialog([](QDialog&) { return 0; });
        QVERIFY(KVO_QlhWebPortal().importMitglied());
        QCOMPARE(fall.steuer()->changeStamp(), stamp);
    }

    // --- writing accepted rows ---

    void writingAcceptedRows_data()
    {
        QTest::addColumn<QStringList>("setup");   // path=value (type by the value: "I:" int, "B:" bool, "D:" date)
        QTest::addColumn<QStringList>("rows");    // key=value, accepted
        QTest::addColumn<QStringList>("expected"); // path=value as text
        QTest::addColumn<bool>("message");
        QTest::newRow("id in groups") << QStringList{} << QStringList{"StID=123 4567 8901"}
                                      << QStringList{kPerson + "aa1_IdentifikationsnummerString=12 345 678 901"} << false;
        QTest::newRow("id of ten") << QStringList{} << QStringList{"StID=1234567890"}
                                   << QStringList{kPerson + "aa1_IdentifikationsnummerString=1234567890"} << false;
        QTest::newRow("holder is the taxpayer")
            << QStringList{kPerson + "aa1_Vorname=Hans", kPerson + "aa1_Name=Müller", kBank + "ad20_BIC=X"}
            << QStringList{"BInh=Hans Müller"} << QStringList{kBank + "ad20_anderePerson=", kBank + "ad20_binSelberKontoinhaber=1"}
            << false;
        QTest::newRow("civil partnership") << QStringList{kPerson + "aa1_Anrede=Frau"}
                                           << QStringList{"AnredeP=Frau", "VNameP=Eva"}
                                           << QStringList{kPerson + "aa1_Familienstand=5", kPerson + "aa1_VerheiratetSeit=31.12.2016",
                                                          kPartner + "aa6_Vorname=Eva"}
                                           << false;
        QTest::newRow("since October 2017 a marriage")
            << QStringList{kPerson + "aa1_Anrede=Frau", kPerson + "aa1_VerheiratetSeit=D:2017-10-15"}
            << QStringList{"AnredeP=Frau"}
            << QStringList{kPerson + "aa1_Familienstand=1", kPerson + "aa1_GleichgeschlechtlicheEhe=1"} << false;
        QTest::newRow("partner without taxpayer") << QStringList{} << QStringList{"VNameP=Eva"}
                                                  << QStringList{kPartner + "aa6_Vorname="} << true;
        QTest::newRow("title alone") << QStringList{kPerson + "aa1_Anrede=Herr"} << QStringList{"TitelP=Dr."}
                                     << QStringList{kPartner + "aa6_Titel=Dr.", kPerson + "aa1_Familienstand="} << false;
        QTest::newRow("IBAN with blanks") << QStringList{} << QStringList{"BIBAN=DE02 1203 0000 0000 2020 51"}
                                          << QStringList{kBank + "ad20_IBAN=DE02120300000000202051", kBank + "ad20_IBANok=1",
                                                         kBank + "ad20_Kontonummer=202051",
                                                         kBank + "ad20_KreditInstitut=Beispielbank Direkt",
                                                         kBank + "ad20_BIC=BSPBDEB1XXX"}
                                          << false;
        QTest::newRow("street in its parts")
            << QStringList{} << QStringList{"Str=Lindenstr.  12 a, Hinterhaus"}
            << QStringList{kPerson + "aa1_Strasse=Lindenstr.", kPerson + "aa1_Hausnummer=12",
                           kPerson + "aa1_Hausnummerzusatz=a", kPerson + "aa1_Adressergaenzung=Hinterhaus",
                           kPerson + "aa1_HausnummerUndZusatz=12a",
                           kPerson + "aa1_Strasse_Zusammengesetzt=Lindenstr. 12a, Hinterhaus"}
            << false;
        QTest::newRow("street without number") << QStringList{} << QStringList{"Str=Am Markt"}
                                               << QStringList{kPerson + "aa1_Strasse=Am Markt", kPerson + "aa1_Hausnummer="}
                                               << false;
        // The office digits choose among our offices, else the state's office
        // stands for all of its own.
        QTest::newRow("office of the paper number") << QStringList{kTaxNumbers + "ad31_Bundesland.Beide=I:9"}
                                                    << QStringList{"StNr=146/218/40573"}
                                                    << QStringList{kTaxNumbers + "ad31_Finanzamt.Beide=Isartal"} << false;
        QTest::newRow("state of residence") << QStringList{kPerson + "_aa1_Bundesland=I:9"}
                                            << QStringList{"StNr=181/815/08155"}
                                            << QStringList{kTaxNumbers + "ad31_Finanzamt.Beide=Isartal"} << false;
        QTest::newRow("ELSTER form, taxpayer's own side")
            << QStringList{kTaxNumbers + "ad31_Steuernummer.Mann=1", kTaxNumbers + "ad31_Finanzamt.Beide=Alt"}
            << QStringList{"StNr=2324012345678"}
            << QStringList{kTaxNumbers + "ad31_Steuernummer.Mann=2324012345678", kTaxNumbers + "ad31_Finanzamt.Mann=Leinetal",
                           kTaxNumbers + "ad31_Finanzamt.Beide=Alt"}
            << false;
        QTest::newRow("number that fits no layout") << QStringList{kTaxNumbers + "ad31_Finanzamt.Beide=Alt"}
                                                    << QStringList{"StNr=12"}
                                                    << QStringList{kTaxNumbers + "ad31_Finanzamt.Beide=Alt"} << false;
        QTest::newRow("spouse's office only with own data")
            << QStringList{kPerson + "aa1_Anrede=Herr", kPartner + "aa6_Vorname=Eva", kTaxNumbers + "ad31_Bundesland.Frau=I:9"}
            << QStringList{"StNrP=146/218/40573"} << QStringList{kTaxNumbers + "ad31_Finanzamt.Frau="} << false;
        QTest::newRow("spouse's office")
            << QStringList{kPerson + "aa1_Anrede=Herr", kPartner + "aa6_Vorname=Eva", kTaxNumbers + "ad31_hatAngabenGatte=B:1",
                           kTaxNumbers + "ad31_Bundesland.Frau=I:9"}
            << QStringList{"StNrP=146/218/40573"} << QStringList{kTaxNumbers + "ad31_Finanzamt.Frau=Isartal"} << false;
        QTest::newRow("invalid IBAN") << QStringList{kBank + "ad20_BLZ=1", kBank + "ad20_BIC=B"} << QStringList{"BIBAN=DE00 1234"}
                                      << QStringList{kBank + "ad20_IBAN=DE001234", kBank + "ad20_IBANok=0", kBank + "ad20_BLZ=1",
                                                     kBank + "ad20_BIC=B"}
                                      << false;
    }

    void writingAcceptedRows()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QFETCH(bool, message);
        CaseFixture fall;
        for (const QString& entry : setup) {
            const QString path = entry.section(QLatin1Char('='), 0, 0);
            const QString value = entry.section(QLatin1Char('='), 1);
            const QString kind = value.left(2);
            fall.set(path, kind == QLatin1String("D:")   ? DatenTyp(QDate::fromString(value.mid(2), Qt::ISODate))
                           : kind == QLatin1String("I:") ? DatenTyp(value.mid(2).toInt())
                           : kind == QLatin1String("B:") ? DatenTyp(value.mid(2) == QLatin1String("1"))
                                                         : DatenTyp(value));
        }
        DiffDataMap map;
        for (const QString& entry : rows) {
            DIFFDATA row;
            row.portalValue = entry.section(QLatin1Char('='), 1);
            row.flag = DIFFDATA::kAccepted;
            map.insert(entry.section(QLatin1Char('='), 0, 0), row);
        }
        DIFFDATA refused;
        refused.portalValue = QStringLiteral("0511 1");
        map.insert(M::Tel, refused);
        QString text;
        QVERIFY(vn_qlhWriteMitgliedToFall(fall.steuer(), map, &text));
        QCOMPARE(!text.isEmpty(), message);
        QVERIFY(fall.value(kPerson + QStringLiteral("aa1_Telefon")).toQString().isEmpty());
        for (const QString& entry : expected) {
            const QString path = entry.section(QLatin1Char('='), 0, 0);
            QCOMPARE(fall.value(path).toQString(), entry.section(QLatin1Char('='), 1));
        }
        QVERIFY(!vn_qlhWriteMitgliedToFall(fall.steuer(), DiffDataMap(), &text));
        QVERIFY(!vn_qlhWriteMitgliedToFall(fall.steuer(), map, nullptr));
    }
    // --- the export of the case's member ---

    // A saved case of a complete member with wages of 30,000 euros; the
    // reference number is given, the member number only when asked.
    static void enterMember(CaseFixture& fall, const QString& surname, const QString& memberNumber = QString())
    {
        const QList<QPair<QString, DatenTyp>> values{
            {"aa1_Anrede", DatenTyp(QStringLiteral("Herr"))},
            {"aa1_Name", DatenTyp(surname)},
            {"aa1_Vorname", DatenTyp(QStringLiteral("Hans"))},
            {"aa1_Geburtsdatum", DatenTyp(QDate(1960, 2, 1))},
            {"aa1_Strasse", DatenTyp(QStringLiteral("Lindenstraße"))},
            {"aa1_Hausnummer", DatenTyp(QStringLiteral("12"))},
            {"aa1_Postleitzahl", DatenTyp(QStringLiteral("30159"))},
            {"aa1_Wohnort", DatenTyp(QStringLiteral("Hannover"))},
            {"aa1_Telefon", DatenTyp(QStringLiteral("0511 1234"))},
            {"aa1_QLHWebPortalReferenzID", DatenTyp(QStringLiteral("ref-") + surname)},
            {"aa1_QLHWebPortalMandantennummer", DatenTyp(memberNumber)},
        };
        for (const auto& value : values)
            fall.set(kPerson + value.first, value.second);
        fall.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(30000));
        fall.steuer()->UpdateAll();
        fall.steuer()->ClearSichernNoetig();
    }

    void theReferenceNumberComesBeforeTheSaveCheck()
    {
        CaseFixture fall;
        fall.set(kPerson + QStringLiteral("aa1_Name"), DatenTyp(QStringLiteral("Neu")));
        fall.steuer()->ClearSichernNoetig();
        KvoServices::ScriptedUserInteraction script;
        QVERIFY(!KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(titles(script), QStringList{"Fehler"});
        QVERIFY(script.last().text.contains(QStringLiteral("Bitte speichern Sie ihre Daten vor dem Export")));
        const QString reference = fall.value(kPerson + QStringLiteral("aa1_QLHWebPortalReferenzID")).toQString();
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$")).match(reference).hasMatch(),
                 qPrintable(reference));

        // Saved, the next export goes on to the login and keeps the number.
        fall.steuer()->ClearSichernNoetig();
        script.clearTranscript();
        script.answerNothing();
        QVERIFY(!KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(titles(script), QStringList{"QLH WebPortal"});
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_QLHWebPortalReferenzID")).toQString(), reference);
    }

    void anExportThatStopsEarlySendsNothing_data()
    {
        QTest::addColumn<QString>("surname");   // empty: no taxpayer
        QTest::addColumn<bool>("telephone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("no master data") << QString() << true << kPassword << QStringList{"login"} << 2 << "Hinweis"
                                        << "Sie haben noch keine Stammdaten eingegeben";
        QTest::newRow("mandatory data missing") << "Ohnetelefon" << false << kPassword << QStringList{"login"} << 2 << "Fehler"
                                                << "Folgende Angaben fehlen noch:";
        QTest::newRow("fee input cancelled") << "Abbruch" << true << kPassword << QStringList{"login", "cancel"} << 2
                                             << "BMG eingeben" << QString();
        QTest::newRow("lookup fails") << "Falsch" << true << "falsch" << QStringList{"login", "fee"} << 3 << "Fehler"
                                      << "Die Anmeldung am Portal ist fehlgeschlagen";
        QTest::newRow("no new member") << "Keinneuer" << true << kPassword << QStringList{"login", "fee", "no"} << 3 << "Frage"
                                       << "Es wurde im QLH WebPortal kein Mitglied gefunden, dass zu den in dieser Datei "
                                          "eingetragenen Daten passt.<br>Wollen Sie ein neues Mitglied anlegen?";
    }

    void anExportThatStopsEarlySendsNothing()
    {
        QFETCH(QString, surname);
        QFETCH(bool, telephone);
        QFETCH(QString, password);
        QFETCH(QStringList, answers);
        QFETCH(int, asked);
        QFETCH(QString, title);
        QFETCH(QString, text);
        CaseFixture fall;
        if (!surname.isEmpty())
            enterMember(fall, surname);
        if (!telephone) {
            fall.set(kPerson + QStringLiteral("aa1_Telefon"), DatenTyp(QString()));
            fall.steuer()->ClearSichernNoetig();
        }
        const int members = storedMemberCount(m_portal.path());
        KvoServices::ScriptedUserInteraction script;
        for (const QString& answer : answers) {
            if (answer == QLatin1String("login"))
                script.answerDialog(fillLogin(kCentre, password, false));
            else if (answer == QLatin1String("fee"))
                script.answerDialog(enterBmg(100));
            else if (answer == QLatin1String("cancel"))
                script.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
            else
                script.answerChoice(KVO::DialogButton::No);
        }
        QVERIFY(!KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(script.transcript().size(), asked);
        QCOMPARE(script.last().title, title);
        QVERIFY2(script.last().text.contains(text), qPrintable(script.last().text));
        QCOMPARE(storedMemberCount(m_portal.path()), members);
        QVERIFY(fall.value(kPerson + QStringLiteral("aa1_QLHWebPortalMandantennummer")).toQString().isEmpty());
        QCOMPARE(exchangeFiles(), QStringList());
    }

    // A new member, then the same member with a changed telephone.
    void aNewMemberIsCreatedAndUpdated()
    {
        CaseFixture fall;
        enterMember(fall, QStringLiteral("Neumann"));
        KvoServices::ScriptedUserInteraction script;
        double offered = 0;
        // Typed beyond the box's range, the basis stays at its maximum.
        script.answerDialog(fillLogin(kCentre, kPassword, false))
            .answerDialog(enterBmg(12345678, &offered))
            .answerChoice(KVO::DialogButton::Yes);
        QVERIFY(KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(offered, 30000.0);
        QCOMPARE(titles(script), (QStringList{"QLH WebPortal", "BMG eingeben", "Frage", "Hinweis"}));
        QCOMPARE(script.last().text, QStringLiteral("Das Mitglied wurde neu im QLH WebPortal angelegt."));
        QMap<QString, QString> stored = storedMember(m_portal.path(), QStringLiteral("Neumann"));
        QCOMPARE(stored.value(QStringLiteral("BMG")), QStringLiteral("10000000,00"));
        QCOMPARE(stored.value(QStringLiteral("VV")), QStringLiteral("0"));
        QCOMPARE(stored.value(QStringLiteral("Str")), QStringLiteral("Lindenstraße 12"));
        QCOMPARE(stored.value(QStringLiteral("RNr")), QStringLiteral("ref-Neumann"));
        const QString number = stored.value(QStringLiteral("MGNr"));
        QVERIFY(!number.isEmpty());
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_QLHWebPortalMandantennummer")).toQString(), number);
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_Mandantennummer")).toQString(), number);

        // The comparison only confirms: unticked rows are sent too, and a
        // cancelled comparison sends nothing.
        fall.set(kPerson + QStringLiteral("aa1_Telefon"), DatenTyp(QStringLiteral("0511 9999")));
        fall.set(kPerson + QStringLiteral("aa1_Mandantennummer"), DatenTyp(QStringLiteral("K-7")));
        fall.steuer()->ClearSichernNoetig();
        script.clearTranscript();
        script.answerDialog(fillLogin(kCentre, kPassword, false)).answerDialog(enterBmg(30000)).answerDialog([](QDialog&) {
            return int(QDialog::Rejected);
        });
        QVERIFY(!KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(storedMember(m_portal.path(), QStringLiteral("Neumann")).value(QStringLiteral("Tel")), QStringLiteral("0511 1234"));

        script.clearTranscript();
        QStringList shown;
        script.answerDialog(fillLogin(kCentre, kPassword, false))
            .answerDialog(enterBmg(30000))
            .answerDialog(confirmDifferences({QStringLiteral("Telefon privat"), QStringLiteral("BMG")}, &shown));
        QVERIFY(KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(titles(script),
                 (QStringList{"QLH WebPortal", "BMG eingeben", "Unterschiede beim Exportieren in das QLH WebPortal", "Hinweis"}));
        QCOMPARE(shown, (QStringList{"BMG", "Telefon privat", "Vermietung/Verpachtung"}));
        QCOMPARE(script.last().text, QStringLiteral("Die Daten des Mitgliedes wurden aktualisiert."));
        stored = storedMember(m_portal.path(), QStringLiteral("Neumann"));
        QCOMPARE(stored.value(QStringLiteral("Tel")), QStringLiteral("0511 9999"));
        QCOMPARE(stored.value(QStringLiteral("BMG")), QStringLiteral("30000,00"));
        QCOMPARE(stored.value(QStringLiteral("MGNr")), number);
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_Mandantennummer")).toQString(), QStringLiteral("K-7"));
    }

    // The portal answers with members of the same name and birth date.
    void aCandidateIsChosenOrRefused()
    {
        PortalStore store(m_portal.path());
        QString error;
        QVERIFY(store.load(&error));
        const QString candidate = store.addMember(
            kCentre, {{"NName", "Kandidat"}, {"VName", "Hans"}, {"Geb", "01.02.1960"}, {"Tel", "1"}}, &error);
        QVERIFY(!candidate.isEmpty());

        CaseFixture fall;
        enterMember(fall, QStringLiteral("Kandidat"));
        KvoServices::ScriptedUserInteraction script;
        QStringList shown;
        script.answerDialog(fillLogin(kCentre, kPassword, false))
            .answerDialog(enterBmg(30000))
            .answerDialog(chooseMember(QStringLiteral("Kandidat")))
            .answerDialog(confirmDifferences({}, &shown));
        QVERIFY(KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(titles(script), (QStringList{"QLH WebPortal", "BMG eingeben", "Mitglied auswählen oder neu anlegen",
                                              "Unterschiede beim Exportieren in das QLH WebPortal", "Hinweis"}));
        QVERIFY(shown.contains(QStringLiteral("Telefon privat")));
        QCOMPARE(script.last().text, QStringLiteral("Die Daten des Mitgliedes wurden aktualisiert."));
        QCOMPARE(fall.value(kPerson + QStringLiteral("aa1_QLHWebPortalMandantennummer")).toQString(), candidate);
        QCOMPARE(storedMember(m_portal.path(), QStringLiteral("Kandidat")).value(QStringLiteral("Tel")),
                 QStringLiteral("0511 1234"));

        // A new member whose creation the portal does not confirm.
        CaseFixture other;
        enterMember(other, QStringLiteral("Kandidat"));
        const int members = storedMemberCount(m_portal.path());
        script.clearTranscript();
        script.answerDialog(fillLogin(kCentre, kPassword, false)).answerDialog(enterBmg(30000)).answerDialog([](QDialog& dialog) {
            qputenv("FENU_QLHPORTAL_FAULT", "msg=");
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Neu anlegen"))
                    button->click();
            }
            return dialog.result();
        });
        QVERIFY(!KVO_QlhWebPortal().exportMitglied());
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QCOMPARE(script.last().text,
                 QStringLiteral("Die Daten des Mitgliedes konnten nicht in das QLH WebPortal exportiert werden."));
        QVERIFY(other.value(kPerson + QStringLiteral("aa1_QLHWebPortalMandantennummer")).toQString().isEmpty());
        QCOMPARE(storedMemberCount(m_portal.path()), members);
    }
};

FENU_TEST_MAIN(QlhWebPortalTest)
#include "tst_qlhwebportal.moc"
