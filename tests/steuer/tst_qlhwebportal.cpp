// The association's web portal: the member record with its tables and XML,
// and one exchange with the stand-in portal component.
#include "fenutest.h"

#include "casefixture.h"

#include "portalstore.h"

#include "base/dirs/directories.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "interview/formcatalog.h"
#include "steuer/qlhwebportal/qlhwebportal.h"
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"

#include <QDir>
#include <QDomDocument>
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

private slots:
    void initTestCase()
    {
        QVERIFY(m_portal.isValid());
        // The records know their fields from the forms.
        FormCatalog::instance();
        qputenv("FENU_QLHPORTAL", m_portal.path().toLocal8Bit());
        PortalStore store(m_portal.path());
        QString error;
        QVERIFY(store.load(&error));
        QVERIFY(store.addLogin(kCentre, kPassword, &error));
        QVERIFY(!store.addMember(kCentre, {{"NName", "Müller"}, {"VName", "Hans"}, {"Anrede", "Herr"}}, &error).isEmpty());
    }

    void init()
    {
        FenuTest::resetGlobalState();
        qputenv(KVO_ApplicationDirectories::installVariable(), QByteArray(QLHWEBPORTAL_DIR));
        qunsetenv("FENU_QLHPORTAL_FAULT");
        KVO_QlhWebPortal::setTimeLimits(KVO_QlhWebPortal::TimeLimits());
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
        QTest::newRow("empty") << QByteArray("empty") << kPassword << false
                               << "Die Antwort des $TR(QLH WebPortal) ist leer.";
        QTest::newRow("not XML") << QByteArray("notxml") << kPassword << false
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
        KVO_QlhWebPortal::setTimeLimits({5000, 1500});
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
};

FENU_TEST_MAIN(QlhWebPortalTest)
#include "tst_qlhwebportal.moc"
