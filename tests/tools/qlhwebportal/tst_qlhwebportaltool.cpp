// The stand-in portal component: its store of logins and members and its
// answers to the program's requests, driven in this process.
#include "fenutest.h"

#include "portalexchange.h"
#include "portalstore.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {

const QString kCentre = QStringLiteral("4711");
const QString kPassword = QStringLiteral("geheim 1");

// Wraps ready-made fields into one MG element and encodes the whole as Windows-1252, so the "ü" of
// "Müller" goes out as one byte and not as two in UTF-8.
QByteArray request(const QString& fields)
{
    return QTextCodec::codecForName("Windows-1252")
        ->fromUnicode(QStringLiteral("<MGListe>\n   <MG>\n%1   </MG>\n</MGListe>\n").arg(fields));
}

QString field(const QString& key, const QString& value)
{
    // CDATA lets a value hold "&" or "<" without escaping.
    return QStringLiteral("      <%1><![CDATA[%2]]></%1>\n").arg(key, value);
}

// The answer's root tag and its members' fields.
struct Answer
{
    QString root;
    QList<QMap<QString, QString>> members;
    QString error;
};

// Decodes the bytes first and parses the text. XML that does not parse gives an Answer with
// everything empty, so an empty member list proves little by itself; a test should look at the
// root or the error as well.
Answer read(const QByteArray& bytes)
{
    QDomDocument document;
    Answer answer;
    if (!document.setContent(QTextCodec::codecForName("Windows-1252")->toUnicode(bytes)))
        return answer;
    answer.root = document.documentElement().tagName();
    // Without an ERROR element item(0) is a null node, and its text is simply empty.
    answer.error = document.elementsByTagName(QStringLiteral("ERROR")).item(0).toElement().text();
    // The tag name is compared whole, so MGListe and MGNr are not taken for members.
    const QDomNodeList mgs = document.elementsByTagName(QStringLiteral("MG"));
    for (int i = 0; i < mgs.size(); ++i) {
        QMap<QString, QString> fields;
        for (QDomElement c = mgs.item(i).firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            fields.insert(c.tagName(), c.text());
        answer.members.append(fields);
    }
    return answer;
}

} // namespace

class QlhWebPortalToolTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_mueller;
    QString m_moeller;

    ExchangeArguments arguments(const QString& action, const QString& password = kPassword) const
    {
        ExchangeArguments args;
        args.action = action;
        args.login = kCentre;
        args.password = password;
        return args;
    }

    // Each call makes its own PortalStore, so one exchange learns of an earlier one through the
    // files in m_dir and not through an object kept here.
    Answer exchange(const QString& action, const QByteArray& body, bool newMember = false)
    {
        PortalStore store(m_dir.path());
        ExchangeArguments args = arguments(action);
        args.newMember = newMember;
        return read(answerExchange(store, args, body));
    }

private slots:
    void initTestCase()
    {
        // Each test function adds its logins afresh: cheap digests, checked
        // like real ones; one test keeps the real count.
        PortalStore::setRoundsForTests(1000);
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // The folder lives as long as the test object, and Qt calls init() before each test
        // function and each data row. Removing both files makes the numbering start again, and the
        // fixed numbers in the tests rely on that: Müller gets 100001, Möller 100002.
        QFile::remove(m_dir.filePath(QStringLiteral("members.json")));
        QFile::remove(m_dir.filePath(QStringLiteral("logins.json")));
        PortalStore store(m_dir.path());
        QString error;
        // Loading must succeed although neither file exists yet.
        QVERIFY(store.load(&error));
        QVERIFY(store.addLogin(kCentre, kPassword, &error));
        QVERIFY(store.addLogin(QStringLiteral("0815"), QStringLiteral("anders"), &error));
        m_mueller = store.addMember(kCentre, {{"NName", "Müller"}, {"VName", "Hans"}, {"Geb", "01.02.1960"}}, &error);
        m_moeller = store.addMember(kCentre, {{"NName", "Möller"}, {"VName", "Eva"}, {"Geb", "03.04.1970"}}, &error);
        // This member of the other centre takes 100003. The export test asks for that number from
        // the wrong centre, and the next new member gets 100004.
        QVERIFY(!store.addMember(QStringLiteral("0815"), {{"NName", "Fremd"}}, &error).isEmpty());
        QCOMPARE(m_mueller, QStringLiteral("100001"));
    }

    void theStoreKeepsNoPasswordAndOnlyTheUserMayRead()
    {
        QFile logins(m_dir.filePath(QStringLiteral("logins.json")));
        QVERIFY(logins.open(QIODevice::ReadOnly));
        QVERIFY(!logins.readAll().contains(kPassword.toUtf8()));
        // The mask keeps three bits, reading and writing for the group and reading for others, and
        // all three must be off. The owner's bits are not looked at.
        QCOMPARE(logins.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup), QFile::Permissions());
        PortalStore store(m_dir.path());
        QString error;
        QVERIFY(store.load(&error));
        QVERIFY(store.checkLogin(kCentre, kPassword));
        // The beginning of the password is not enough, and the right password does not help an
        // unknown login.
        QVERIFY(!store.checkLogin(kCentre, QStringLiteral("geheim")));
        QVERIFY(!store.checkLogin(QStringLiteral("9999"), kPassword));

        // A login made outside the tests records the real count and checks.
        PortalStore::setRoundsForTests(0);
        QVERIFY(store.addLogin(QStringLiteral("0816"), kPassword, &error));
        // Back to the cheap count before the check below. That the login still passes shows that
        // it is checked with the 100000 rounds saved beside it and not with the current setting.
        PortalStore::setRoundsForTests(1000);
        // The file was read to its end before the new login was saved, so it is opened again to
        // read the new content from the start.
        logins.close();
        QVERIFY(logins.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(logins.readAll()).object();
        QCOMPARE(saved.value(QStringLiteral("0816")).toObject().value(QStringLiteral("rounds")).toInt(), 100000);
        PortalStore reread(m_dir.path());
        QVERIFY(reread.load(&error));
        QVERIFY(reread.checkLogin(QStringLiteral("0816"), kPassword));
    }

    void aWrongLoginAnswersError()
    {
        PortalStore store(m_dir.path());
        const Answer answer = read(answerExchange(store, arguments(QStringLiteral("MGExport"), "falsch"), QByteArray()));
        QVERIFY(answer.error.contains(QStringLiteral("Anmeldung")));
        QVERIFY(answer.members.isEmpty());
    }

    void exportAnswersOneMemberOrAllOfTheCentre_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("empty request") << QString() << QStringList{"Müller", "Möller"};
        QTest::newRow("empty MG") << QString("<MGListe><MG/></MGListe>") << QStringList{"Müller", "Möller"};
        // The body travels through the QString column as Latin-1, which maps each byte to the
        // character of the same value. toLatin1() in the test therefore gives back the very bytes
        // that request() made.
        QTest::newRow("number") << QString::fromLatin1(request(field("MGNr", "100002"))) << QStringList{"Möller"};
        // A number of another centre is answered like one without a match: the usual root and no
        // members.
        QTest::newRow("another centre's") << QString::fromLatin1(request(field("MGNr", "100003"))) << QStringList();
    }

    void exportAnswersOneMemberOrAllOfTheCentre()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, surnames);
        const Answer answer = exchange(QStringLiteral("MGExport"), body.toLatin1());
        QCOMPARE(answer.root, QStringLiteral("MGListe"));
        QStringList found;
        for (const auto& member : answer.members)
            found << member.value("NName");
        QCOMPARE(found, surnames);
    }

    void importUpdatesMatchesOrCreates()
    {
        // By number: the member's fields change, the number stays.
        Answer answer = exchange(QStringLiteral("MGImport"),
                                 request(field("MGNr", m_moeller) + field("Tel", "0511 1234") + field("Ort", "Köln")));
        QCOMPARE(answer.root, QStringLiteral("MGListe"));
        QCOMPARE(answer.members.value(0).value("Tel"), QStringLiteral("0511 1234"));
        QCOMPARE(answer.members.value(0).value("Ort"), QStringLiteral("Köln"));
        QCOMPARE(answer.members.value(0).value("MGNr"), m_moeller);

        // Without a number: the candidates with the same surname and birth date.
        const QByteArray unknown = request(field("NName", "müller ") + field("Geb", "01.02.1960") + field("VName", "H."));
        // "müller " finds "Müller" although case and trailing space differ, and the other first
        // name "H." does not prevent the match. The answer carries the stored number, so the
        // caller can import again by number.
        answer = exchange(QStringLiteral("MGImport"), unknown);
        QCOMPARE(answer.root, QStringLiteral("MGListeMatching"));
        QCOMPARE(answer.members.size(), 1);
        QCOMPARE(answer.members.value(0).value("MGNr"), m_mueller);
        // Nobody matches, and the answer is an empty list of candidates. Nothing is created
        // without the flag for a new member.
        answer = exchange(QStringLiteral("MGImport"), request(field("NName", "Neu") + field("Geb", "01.01.2000")));
        QCOMPARE(answer.root, QStringLiteral("MGListeMatching"));
        QVERIFY(answer.members.isEmpty());

        // "-n": a new member with a new number.
        answer = exchange(QStringLiteral("MGImport"), unknown, true);
        QCOMPARE(answer.root, QStringLiteral("MGListe"));
        QCOMPARE(answer.members.value(0).value("MGNr"), QStringLiteral("100004"));
        PortalStore store(m_dir.path());
        QString error;
        QVERIFY(store.load(&error));
        // Müller, Möller and the member just made. "Neu" is not among them, which confirms that
        // the request without a match stored nothing.
        QCOMPARE(store.members(kCentre).size(), 3);
    }

    void badRequestsAndActionsAnswerError()
    {
        QVERIFY(!exchange(QStringLiteral("MGExport"), "<MGListe><MG>").error.isEmpty());
        QVERIFY(!exchange(QStringLiteral("Loeschen"), QByteArray()).error.isEmpty());
    }

    void passwordComesOnlyFromStandardInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        // This row also passes "-n", because the test checks newMember for rows that are accepted.
        QTest::newRow("stdin") << QStringList{"-a", "MGExport", "-b", "4711", "-p", "-", "-i", "r", "-o", "a", "-n"} << true;
        QTest::newRow("literal") << QStringList{"-a", "MGExport", "-b", "4711", "-p", "geheim", "-i", "r", "-o", "a"} << false;
        QTest::newRow("no password") << QStringList{"-a", "MGExport", "-b", "4711", "-i", "r", "-o", "a"} << false;
        QTest::newRow("unknown") << QStringList{"-a", "MGExport", "-b", "4711", "-p", "-", "-x", "r", "-o", "a"} << false;
    }

    void passwordComesOnlyFromStandardInput()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        // The password is the first line without its newline, inner space kept: "geheim 1". The
        // second line must not become part of it.
        QByteArray input = "geheim 1\nRest\n";
        QBuffer buffer(&input);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ExchangeArguments parsed;
        QString error;
        // For a refused row only the return value is compared; what parsed holds then is left
        // open.
        QCOMPARE(parseExchangeArguments(args, &buffer, &parsed, &error), ok);
        if (ok) {
            QCOMPARE(parsed.password, kPassword);
            QVERIFY(parsed.newMember);
            QCOMPARE(parsed.answerPath, QStringLiteral("a"));
        }
    }

    void faultsAreRead()
    {
        // Semicolons part the settings and "|" parts the messages, so msg=Eins|Zwei gives two.
        const PortalFaults faults = PortalFaults::fromText(QStringLiteral("sleep=20;exit=3;error=Erst;msg=Eins|Zwei"));
        QCOMPARE(faults.sleepMs, 20);
        QCOMPARE(faults.exitCode, 3);
        QVERIFY(faults.hasError && faults.hasErr);
        QCOMPARE(faults.messages, (QStringList{"Eins", "Zwei"}));
        // An empty value must give no message at all, not a list with one empty text.
        QVERIFY(PortalFaults::fromText(QStringLiteral("msg=")).messages.isEmpty());
    }
};

FENU_TEST_MAIN(QlhWebPortalToolTest)
#include "tst_qlhwebportaltool.moc"
