/*
 * Tests the exchange between a tax case and a tax office that works through files in a folder. The
 * usual path is makeCase(), returnOf() and fileSigned(), which leave a submission in the outbox;
 * office() then processes it under a clock the test moves, and fetch() brings notices or
 * rejections back into the case. init() empties the office folder and registers the shared
 * certificate before a test runs, while the case itself is global and is deleted by cleanup().
 * Further tests take the same path with crafted keys, refused submissions, objections, VAT
 * declarations, the dialogs and the windowless core. Code that is given no folder finds the office
 * through an environment variable, which those tests set and unset.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "elstercase.h"

#include "base/dirs/directories.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/filing/elsterfiling.h"
#include "elster/filing/va0000.h"
#include "gui/print/vnprinterlist.h"
#include "base/log/vnlog.h"
#include "elster/history/prt.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "elster/notices/kvoelstersteuerbescheiddata.h"
#include "elster/notices/noticefetch.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "kvoservices/files/temporarilyfilestrash.h"
#include "elster/objection/elstereinspruchfiling.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "elster/taxoffice/taxofficeanswer.h"
#include "elster/taxoffice/taxofficecertificates.h"
#include "elster/taxoffice/taxofficeobjection.h"
#include "elster/taxoffice/taxofficereception.h"
#include "elster/taxoffice/taxofficesubmission.h"
#include "interview/formcatalog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/message/messagelist.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"
#include "taxoffice/taxofficecommands.h"
#include "taxoffice/taxofficeprocessing.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "bank/console.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

namespace {

// The text has to be distinctive, because two tests search file contents for it to show that the
// PIN is not stored. A short run of digits could turn up there by chance.
const QString kPin = QStringLiteral("geheim-4711");
// The same path serves as the key for setValue(), as the key in the submission's "values" object
// and as the key in the filed values of the case's record.
const QString kWorkEquipment = QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel");
const QString kTaxNumber = QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide");

// The case of the real use: a wage certificate and 1,200 euros of work
// equipment; with a tax number unless asked otherwise.
Steuer* makeCase(bool withTaxNumber = true)
{
    Steuer* steuer = ElsterCase::make(false);
    // receptionRefuses() searches the finished submission for "42000" to falsify it. With another
    // wage here that replacement would find nothing, and the "changed value" row would hand in an
    // unchanged return.
    steuer->setValue(ElsterCase::kWage, DatenTyp::amount(42000));
    steuer->setValue(ElsterCase::kWageTax, DatenTyp::amount(6500));
    steuer->setValue(kWorkEquipment, DatenTyp::amount(1200));
    if (withTaxNumber)
        steuer->setValue(kTaxNumber, DatenTyp("181/815/08155"));
    // The inputs are complete before the one recalculation, so later steps such as
    // computedBalance() start from a finished case.
    steuer->UpdateAll();
    return steuer;
}

// Looks up the forms that hold data at the moment of the call, so makeCase() has to run first.
// noticeBack becomes the request for the notice: with false the office assesses the return but
// sends nothing back.
kvoElsterJahressteuerData returnOf(bool noticeBack = true)
{
    const ProjektIndex slot = ProjektIndex::defaultIndex();
    return kvoElsterJahressteuerData(slot, 3, kvoElsterJahressteuerData::formsWithData(slot, 3), true, true, true, false,
                                     ElsterAPI::SteuerbescheidRequest(noticeBack));
}

// The balance the program computes for the case (refund negative).
qint64 computedBalance()
{
    const TSteuer* steuer = ProjektIndex::defaultIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
    // Euros become whole cents and the sign flips: a refund of 523.45 gives -52345. Rounding is
    // needed because doubles miss exact cents; 0.29 * 100.0 is 28.999999999999996, which plain
    // truncation would turn into 28.
    return -qRound64(steuer->Erstattung * 100.0);
}

// A file that cannot be opened or parsed yields an empty object, so lookups give default values
// and the comparison in the calling test fails instead of the helper.
QJsonObject jsonOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Replaces the whole content of an existing file. QVERIFY returns from this helper alone: a failed
// open marks the test as failed, but the caller carries on with its next statement.
void writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
}

// PINs typed at the office's terminal.
class TypedPins : public Console
{
public:
    explicit TypedPins(const QStringList& pins) : m_pins(pins) {}
    void print(const QString&) override {}
    // Hands out the PINs in the order given, one per prompt. Once the list is used up it answers
    // with an empty string, since takeFirst() must not be called on an empty list.
    QString readSecret(const QString&) override { return m_pins.isEmpty() ? QString() : m_pins.takeFirst(); }

private:
    QStringList m_pins;
};

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A certificate whose key is locked as files were before scrypt: PKCS#8
// with PBKDF2 of that many rounds (2,048 then).
ElsterCertificate pbkdf2Certificate(const QString& pin, int rounds)
{
    // The fields are filled by hand because ElsterCertificate::create() locks new keys with
    // scrypt, and this helper needs the PBKDF2 form.
    ElsterCertificate certificate;
    certificate.idnr = ElsterCase::kTaxpayerIdNr;
    certificate.name = QStringLiteral("Erika Muster");
    certificate.issued = QDateTime(QDate(2018, 1, 5), QTime(9, 0));
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    // An Ed25519 public key is 32 raw bytes. The array needs its full size before the call, which
    // writes into it directly and takes the available length through the pointer.
    certificate.publicKey = QByteArray(32, '\0');
    size_t length = 32;
    EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(certificate.publicKey.data()), &length);
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    const QByteArray bytes = pin.toUtf8();
    // With -1 in place of an algorithm number, OpenSSL uses PBES2 with the given cipher and
    // derives the key by PBKDF2. The null salt makes it draw a random one, so two calls with the
    // same PIN give different files.
    X509_SIG* locked = PKCS8_encrypt(-1, EVP_aes_256_cbc(), bytes.constData(), bytes.size(), nullptr, 0, rounds, info);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PKCS8(bio, locked);
    char* pem = nullptr;
    // The pointer leads into the BIO's own memory and the text has no terminating zero. It
    // therefore has to be copied with its length before BIO_free() releases it.
    const long pemLength = BIO_get_mem_data(bio, &pem);
    certificate.encryptedKey = QByteArray(pem, int(pemLength));
    BIO_free(bio);
    // PKCS8_encrypt() does not take over the key info it is given, so the locked form, the key
    // info and the key are released one by one.
    X509_SIG_free(locked);
    PKCS8_PRIV_KEY_INFO_free(info);
    EVP_PKEY_free(key);
    return certificate;
}

// The key's PEM with a run of its DER bytes replaced by one of the same
// length (a crafted file); empty when the run is not there.
QByteArray patchedKey(const QByteArray& pem, const QByteArray& from, const QByteArray& to)
{
    // Trimming removes the final line break, so that the last entry is the END line. Without its
    // first and last line the PEM is plain base64, which is joined and decoded to DER.
    QList<QByteArray> lines = pem.trimmed().split('\n');
    QByteArray der = QByteArray::fromBase64(lines.mid(1, lines.size() - 2).join());
    const int at = der.indexOf(from);
    if (at < 0)
        return QByteArray();
    // The first match is replaced. As both runs are equally long, the length fields of the
    // surrounding DER structures still fit, and the key stays readable apart from the changed
    // parameters.
    der.replace(at, from.size(), to);
    QByteArray patched = lines.first() + '\n';
    // The bytes are encoded anew and broken into lines of 64 characters, as PEM has them, between
    // the original BEGIN and END lines.
    const QByteArray base64 = der.toBase64();
    for (int i = 0; i < base64.size(); i += 64)
        patched += base64.mid(i, 64) + '\n';
    return patched + lines.last() + '\n';
}

} // namespace

// One instance serves the whole run, so the temporary directory and both certificates outlive the
// single test. What init() does not reset, such as certificate files beside the office folder, is
// still there for the tests that follow.
class TestTaxOffice : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The time the office's processing sees. It stands still until a test adds seconds or days, so
    // delays are tested without waiting.
    QDateTime m_now;
    // Registered with the office before each test. Tests that need a different signer or a damaged
    // signature work on a copy, so this one stays intact for the others.
    ElsterCertificate m_certificate;
    ElsterCertificate m_newCertificate;

    // A certificate as the program makes one for the user, made once.
    const ElsterCertificate& newCertificate()
    {
        // An empty public key means that none has been made yet; once it is filled, the && skips
        // create(). No key cost is passed here, so the key gets the default derivation. On failure
        // the reason is logged and the empty certificate returned, which then fails the caller's
        // checks.
        QString problem;
        if (m_newCertificate.publicKey.isEmpty()
            && !ElsterCertificate::create(ElsterCase::kTaxpayerIdNr, QStringLiteral("Erika Muster"), kPin,
                                          &m_newCertificate, &problem))
            qWarning() << problem;
        return m_newCertificate;
    }

    // Each call makes a new folder object for the same path. What the office knows lies in the
    // files below that path, not in this object.
    TaxOfficeFolder folder() const { return TaxOfficeFolder(m_dir.filePath(QStringLiteral("office"))); }
    TaxOfficeProcessing office()
    {
        // A new processing object for each call, so one step cannot lean on what an earlier one
        // held in its members. The lambda captures this and reads m_now when the office asks, so a
        // changed time takes effect without further steps.
        return TaxOfficeProcessing(folder(), FormCatalog::instance(), [this] { return m_now; });
    }
    QString submissionFile(const QString& ticket) const
    {
        // The outbox file carries the ticket as its name, which lets a test get from the result of
        // a filing to the submission handed in.
        return QDir(folder().path(TaxOfficeFolder::Outbox)).filePath(ticket + QStringLiteral(".json"));
    }
    QString fileSigned(const kvoElsterJahressteuerData& data)
    {
        // Files with the shared certificate and its correct PIN and returns the ticket. A failure
        // is logged with its reason, and the ticket then comes from an empty record, which callers
        // detect by checking the ticket.
        QString problem;
        const kvoAbgabeDaten filed = ElsterFiling::file(data, folder(), &m_certificate, kPin, &problem);
        if (filed.isEmpty())
            qWarning() << problem;
        return filed.getElsterTelenummer();
    }
    NoticeFetch fetch(int query = kvoElsterSteuerbescheidData::NurNeue, const NoticeFetch::Runner& runner = {})
    {
        Steuer* steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
        // The filings come from the case's own record, so the download looks for answers to these.
        // A filing has to be recorded in the case before its notice can be found.
        QList<kvoAbgabeDaten> filings = steuer->Prt()->getAllAbgabeDaten(3);
        return NoticeFetch::run(folder(), kvoElsterSteuerbescheidData(3, filings, query), ProjektIndex::defaultIndex(),
                                runner);
    }
    int answersInInbox()
    {
        // Counts what the office's own reader hands out instead of listing a directory. The
        // callback returns true to let the reading go on to the next answer.
        int count = 0;
        TaxOfficeAnswer::readEach(folder(), [&count](TaxOfficeAnswer&) {
            ++count;
            return true;
        });
        return count;
    }

private slots:
    void initTestCase()
    {
        // The office checks signatures, not how the key is locked: a cheap
        // derivation keeps the many signatures quick. certificateKeyDerivations
        // checks a new key's own derivation.
        QString problem;
        // This runs once before the tests, and Qt Test executes none of them if it fails. The low
        // cost is passed explicitly, since it is not the default for a new key.
        QVERIFY(ElsterCertificate::create(ElsterCase::kTaxpayerIdNr, QStringLiteral("Erika Muster"), kPin, &m_certificate,
                                         &problem, ElsterCertificate::KeyCost::Low));
    }

    void init()
    {
        FenuTest::resetGlobalState();
        // The folder is emptied before the certificate is registered, because the registration is
        // stored inside it. In the other order the office would not know the certificate and would
        // refuse the signed filings.
        QDir(folder().root()).removeRecursively();
        QString problem;
        QVERIFY(TaxOfficeCertificates::registerCertificate(folder(), m_certificate, &problem));
        m_now = QDateTime(QDate(2018, 5, 2), QTime(10, 0));
    }

    // Runs after failed tests too. The pointers from makeCase() are not deleted by the tests, as
    // the case belongs to the default index and is released here.
    void cleanup() { DeleteSteuerPtr(ProjektIndex::defaultIndex()); }

    // A failing check returns from its test before the qunsetenv() at that test's end, so the
    // variable is removed here once more.
    void cleanupTestCase() { qunsetenv(TaxOfficeFolder::rootVariable()); }

    void certificateSignsOnlyWithItsPin()
    {
        QString problem;
        ElsterCertificate read;
        // From here on the copy read back from the file does the signing. This shows that the file
        // content carries everything needed to sign, apart from the PIN.
        QVERIFY(ElsterCertificate::fromFileContent(m_certificate.toFileContent(), &read, &problem));
        QVERIFY(!m_certificate.toFileContent().contains(kPin.toUtf8()));
        QByteArray signature;
        QVERIFY(read.sign("digest", kPin, &signature, &problem));
        QVERIFY(ElsterCertificate::verify(read.publicKey, "digest", signature));
        QVERIFY(!ElsterCertificate::verify(read.publicKey, "other", signature));
        // The message names both causes because a failed decryption does not tell a wrong PIN from
        // a damaged key.
        QVERIFY(!read.sign("digest", QStringLiteral("falsch-123"), &signature, &problem));
        QCOMPARE(problem, QStringLiteral("Die PIN ist falsch oder der Schlüssel des Zertifikats ist beschädigt."));
        // The PIN of three digits is refused when the certificate is made, while other tests here
        // use PINs of six digits.
        QVERIFY(!ElsterCertificate::create(ElsterCase::kTaxpayerIdNr, QStringLiteral("Erika"), QStringLiteral("123"), &read,
                                          &problem));
        QVERIFY(!ElsterCertificate::fromFileContent("{}", &read, &problem));
    }

    // A new key is locked by scrypt, a key of a file made before by PBKDF2
    // still opens, and a file that asks for more than the bounds is
    // refused before anything is derived.
    void certificateKeyDerivations_data()
    {
        // scrypt's N = 2^14, r = 8, p = 4 as DER integers, and PBKDF2's
        // 65,536 rounds.
        const QByteArray scrypt("\x02\x02\x40\x00\x02\x01\x08\x02\x01\x04", 10);
        // 02 is the DER tag of an integer and 03 its length, so the value is 0x010000 = 65,536.
        // The explicit size of 5 is needed because the zero bytes would end a plain C string.
        const QByteArray rounds("\x02\x03\x01\x00\x00", 5);
        QTest::addColumn<QString>("made");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("opens");
        const int kScrypt = ElsterCertificate::KeyDerivation::Scrypt;
        const int kPbkdf2 = ElsterCertificate::KeyDerivation::Pbkdf2;
        // Empty byte runs mean that the key is used as it was made. The rows after the first two
        // change one parameter of an otherwise well-formed key.
        QTest::newRow("new: scrypt") << "new" << QByteArray() << QByteArray() << kScrypt << true;
        QTest::newRow("made before: PBKDF2") << "old" << QByteArray() << QByteArray() << kPbkdf2 << true;
        // 0x4001 is 16,385, one more than 2^14. scrypt is defined only for powers of two.
        QTest::newRow("scrypt N no power of two")
            << "new" << scrypt << QByteArray("\x02\x02\x40\x01\x02\x01\x08\x02\x01\x04", 10) << kScrypt << false;
        // r rises from 8 to 0x20 = 32. scrypt needs about 128 * N * r bytes, so 128 * 16,384 * 32
        // makes 64 MiB where the usual parameters take 16 MiB.
        QTest::newRow("scrypt beyond the memory")
            << "new" << scrypt << QByteArray("\x02\x02\x40\x00\x02\x01\x20\x02\x01\x04", 10) << kScrypt << false;
        // p rises from 4 to 0x7f = 127. The size of a block stays as it was, but the work grows
        // about 32-fold, so a bound on memory alone would let this row through.
        QTest::newRow("scrypt beyond the work")
            << "new" << scrypt << QByteArray("\x02\x02\x40\x00\x02\x01\x08\x02\x01\x7f", 10) << kScrypt << false;
        // 0x7fffff is 8,388,607 rounds, the largest positive DER integer that fits in three bytes.
        // A set top bit would make the number negative.
        QTest::newRow("PBKDF2 beyond the rounds") << "rounds" << rounds << QByteArray("\x02\x03\x7f\xff\xff", 5) << kPbkdf2
                                                  << false;
    }

    void certificateKeyDerivations()
    {
        QFETCH(QString, made);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, kind);
        QFETCH(bool, opens);
        // Only the chosen branch runs, so the costly new certificate is not made for the PBKDF2
        // rows. The last branch uses 65,536 rounds because that number takes three bytes in DER;
        // 2,048 takes two, which could be raised to 32,767 at most without changing the length.
        ElsterCertificate certificate = made == QLatin1String("new") ? newCertificate()
                                        : made == QLatin1String("old") ? pbkdf2Certificate(kPin, 2048)
                                                                       : pbkdf2Certificate(kPin, 65536);
        if (!from.isEmpty()) {
            certificate.encryptedKey = patchedKey(certificate.encryptedKey, from, to);
            // An empty result means that the searched run does not occur in the key. The row must
            // fail here, since it would otherwise test a key that was not changed as intended.
            QVERIFY(!certificate.encryptedKey.isEmpty());
        }
        // The parameters are read from the locked key without a PIN. This works for the refused
        // rows as well, so the kind is compared before it matters whether the key opens.
        const ElsterCertificate::KeyDerivation derivation = certificate.keyDerivation();
        QCOMPARE(int(derivation.kind), kind);
        if (made == QLatin1String("new") && opens)
            QCOMPARE(QList<quint64>({derivation.cost, derivation.blockSize, derivation.parallel}),
                     QList<quint64>({ElsterCertificate::kScryptCost, ElsterCertificate::kScryptBlockSize,
                                     ElsterCertificate::kScryptParallel}));
        if (made == QLatin1String("old"))
            QCOMPARE(derivation.rounds, 2048u);

        ElsterCertificate read;
        QString problem;
        // Reading takes no PIN, so a refusal at this point cannot come from a failed decryption.
        QCOMPARE(ElsterCertificate::fromFileContent(certificate.toFileContent(), &read, &problem), opens);
        if (!opens)
            QCOMPARE(problem, QStringLiteral("Der Schlüssel des Zertifikats ist auf eine Weise geschützt, die das "
                                             "Programm nicht annimmt."));
        QByteArray signature;
        // Signs with the certificate in memory, not with the one read back. The refused parameters
        // thus have to be stopped in signing as well, even when the key did not come through
        // fromFileContent().
        QCOMPARE(certificate.sign("digest", kPin, &signature, &problem), opens);
        if (!opens) {
            QCOMPARE(problem, QStringLiteral("Die PIN ist falsch oder der Schlüssel des Zertifikats ist beschädigt."));
            return;
        }
        QVERIFY(ElsterCertificate::verify(certificate.publicKey, "digest", signature));
        QVERIFY(!certificate.sign("digest", QStringLiteral("falsch-123"), &signature, &problem));
    }

    void receptionRefuses_data()
    {
        // Each row spoils one thing in an otherwise acceptable return. The expected text shows
        // which check of the reception stopped it, so the order of these checks matters to the
        // test.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("changed value") << "value" << "Die Prüfsumme der Abgabe stimmt nicht: die Daten wurden verändert.";
        QTest::newRow("no signature") << "unsigned" << "Die Abgabe mit Zertifikat ist nicht signiert.";
        QTest::newRow("unknown certificate") << "unknown" << "Das Zertifikat ist dem Finanzamt nicht bekannt.";
        QTest::newRow("foreign certificate") << "foreign"
                                             << "Das Zertifikat gehört nicht der Person, deren Erklärung abgegeben wird.";
        QTest::newRow("bad signature") << "signature" << "Die Signatur der Abgabe ist ungültig.";
        QTest::newRow("other data type") << "type" << "Das Finanzamt nimmt diese Datenart nicht an.";
    }

    void receptionRefuses()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        makeCase();
        // This builds the submission without signing it or handing it in, which leaves room to
        // spoil it before the reception sees it.
        TaxOfficeSubmission submission = ElsterFiling::submission(returnOf(), TaxOfficeSubmission::WithCertificate);
        // The type changes before the signing, so digest and signature cover the new value.
        // Changed later, it would fail at the checksum and the check of the data type would not be
        // reached.
        if (change == QLatin1String("type"))
            submission.dataType = EPA_::Gewinnermittlung;
        ElsterCertificate signer = m_certificate;
        QString problem;
        if (change == QLatin1String("unknown") || change == QLatin1String("foreign")) {
            // A certificate the office never issued, or the registered one of
            // another person.
            QVERIFY(ElsterCertificate::create(change == QLatin1String("foreign") ? ElsterCase::kSpouseIdNr
                                                                                 : ElsterCase::kTaxpayerIdNr,
                                             QStringLiteral("Max"), kPin, &signer, &problem,
                                             ElsterCertificate::KeyCost::Low));
            // Registering the other person's certificate takes the submission past the check for
            // unknown certificates, so that the comparison of the holders decides.
            if (change == QLatin1String("foreign"))
                QVERIFY(TaxOfficeCertificates::registerCertificate(folder(), signer, &problem));
        }
        if (change != QLatin1String("unsigned")) {
            // The signature covers the digest's text, not the file content. The digest therefore
            // has to be taken after the last intended change to the submission.
            QVERIFY(signer.sign(submission.digest().toLatin1(), kPin, &submission.signature, &problem));
            submission.certificate = signer.publicPart();
        }
        QByteArray content = submission.toFileContent();
        // The text is edited after signing, so the file keeps the old digest and signature while
        // the wage drops from 42000 to 4200.
        if (change == QLatin1String("value"))
            content.replace("\"42000\"", "\"4200\"");
        if (change == QLatin1String("signature")) {
            // Flips the lowest bit of the first byte, for example 0xA6 to 0xA7. Length and digest
            // stay right, so the signature check is the one that has to fail.
            submission.signature[0] = char(submission.signature.at(0) ^ 1);
            content = submission.toFileContent();
        }
        // An empty ticket means refused. The outbox must be empty as well, so that the office
        // cannot later process a return it turned down.
        QVERIFY(TaxOfficeReception::receive(folder(), content, &problem).isEmpty());
        QCOMPARE(problem, reason);
        QVERIFY(QDir(folder().path(TaxOfficeFolder::Outbox)).isEmpty());
    }

    void officeAnswersAfterItsDelay()
    {
        Steuer* steuer = makeCase();
        const QString ticket = fileSigned(returnOf());
        QVERIFY(ticket.startsWith(QStringLiteral("FA-")));
        const QJsonObject handed = jsonOf(submissionFile(ticket));
        QCOMPARE(handed.value(QStringLiteral("version")).toInt(), 2);
        QCOMPARE(handed.value(QStringLiteral("signature")).toObject().value(QStringLiteral("algorithm")).toString(),
                 QStringLiteral("Ed25519"));
        // The values are stored as text, and a whole amount is written without decimals.
        QCOMPARE(handed.value(QStringLiteral("submission")).toObject().value(QStringLiteral("values")).toObject()
                     .value(kWorkEquipment).toString(),
                 QStringLiteral("1200"));
        // The filing has been recorded in the case too. The kind is 4 with a certificate and 2
        // without one, as withoutCertificateTheCoverLetterIsKept() shows.
        const kvoAbgabeDaten filed = steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 3);
        QCOMPARE(filed.getAbgabeart(), 4);
        QCOMPARE(filed.getFiledValues().value(kWorkEquipment), QStringLiteral("1200"));
        // The cents are turned back into euros with two decimals and a point, so -52345 is
        // recorded as "-523.45".
        QCOMPARE(filed.getFiledBalance(), QString::number(double(computedBalance()) / 100.0, 'f', 2));
        QVERIFY(filed.hasFile(kvoAbgabeDaten::ElsterDokument) && filed.hasFile(kvoAbgabeDaten::Sendebericht));
        QVERIFY(!filed.hasFile(kvoAbgabeDaten::Begleitschreiben));

        // Nothing before the delay (at most three minutes by default).
        QString problem;
        QVERIFY(office().process(&problem).isEmpty());
        m_now = m_now.addSecs(59);
        QVERIFY(office().process(&problem).isEmpty());
        QCOMPARE(fetch().added, 0);
        // Together with the first step this makes 59 + 180 = 239 seconds, which is past the
        // longest default delay of 180. At 59 seconds nothing may have been answered yet.
        m_now = m_now.addSecs(180);
        QCOMPARE(office().process(&problem), QStringList{ticket});
        QCOMPARE(office().entries().first().state, QStringLiteral("notice"));

        // The office recognised 110 euros of work equipment: the refund is
        // that of the case so adjusted.
        const qint64 filedBalance = computedBalance();
        steuer->setValue(kWorkEquipment, DatenTyp::amount(110));
        steuer->UpdateAll();
        const qint64 assessed = computedBalance();
        // Lower expenses mean a smaller refund. As refunds are negative, the assessed balance is
        // the greater number, as -70000 is greater than -100000.
        QVERIFY(assessed > filedBalance);
        // The filed amount is restored before the download, so the notice meets the case as it was
        // filed, and its difference comes from the office and not from the test's trial
        // calculation.
        steuer->setValue(kWorkEquipment, DatenTyp::amount(1200));
        steuer->UpdateAll();

        NoticeFetch fetched = fetch();
        QCOMPARE(fetched.added, 1);
        // A notice that has been added changes the case, which must then report that it needs
        // saving.
        QVERIFY(steuer->SichernNoetig() != 0);
        const ElsterBDS* notice = steuer->Losst()->GetElsterBDSListe(0)->GetAktuellerBescheid();
        bool ok = false;
        QCOMPARE(notice->getData().getFestsetzungsbetrag(&ok).cents(), assessed);
        QCOMPARE(notice->getRecordValueString(ElsterAPI::SteuerbescheidData::kAenderungszaehler), QStringLiteral("1"));
        QCOMPARE(notice->getRecordValueString(QStringLiteral("0400000002")),
                 QStringLiteral("1000.00"));  // the lump sum instead of the 110 euros
        QVERIFY(notice->getData().getErlaeuterungenSpeziellList().first().startsWith(QStringLiteral("Aufwendungen für Arbeitsmittel")));
        QCOMPARE(notice->getSteuerbescheid().getInfo().getTransferTicket(), ticket);
        // The answer is still in the inbox, but a notice the case already holds is not added
        // again.
        QCOMPARE(fetch().added, 0);

        // An amended notice counts 4 and comes as a new one.
        m_now = m_now.addDays(10);
        // Amending works on a filing that already has its notice. The case looks up its current
        // notice again afterwards, since the earlier pointer stands for the first one.
        QVERIFY(office().amend(ticket, &problem));
        fetched = fetch();
        QCOMPARE(fetched.added, 1);
        QCOMPARE(steuer->Losst()->GetElsterBDSListe(0)->GetAktuellerBescheid()->getRecordValueString(
                     ElsterAPI::SteuerbescheidData::kAenderungszaehler),
                 QStringLiteral("4"));
        QVERIFY(!office().amend(QStringLiteral("FA-unbekannt"), &problem));
    }

    // A return that asks for its notice keeps the key pair the reception
    // made: the answer names files with the same bytes, the notice PIN
    // unlocks the private key, which is the holder's. Without the notice,
    // no key.
    void noticeKeyPairOfAFiling()
    {
        Steuer* steuer = makeCase();
        // The item is filled by the filing and names the files it wrote. The record in the case
        // holds the content itself, so the two can be compared byte by byte.
        kvoElsterJahressteuerItem item;
        QString problem;
        const kvoAbgabeDaten filed = ElsterFiling::file(returnOf(true), folder(), &m_certificate, kPin, &problem, &item);
        QVERIFY2(!filed.isEmpty(), qPrintable(problem));
        QCOMPARE(steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 3), filed);
        const ElsterAPI::SendingResponseData response = item.getSendingResponse();
        const ElsterAPI::SteuerbescheidKey key = response.getSteuerbescheidKey();
        QCOMPARE(response.getTransferTicket(), filed.getElsterTelenummer());
        QCOMPARE(fileContent(response.getPDFPath()), filed.getFile(kvoAbgabeDaten::ElsterDokument));
        QCOMPARE(fileContent(item.getSendeberichtPath()), filed.getFile(kvoAbgabeDaten::Sendebericht));
        QCOMPARE(filed.getSteuerBescheidPIN().size(), 6);
        QCOMPARE(key.getPIN(), filed.getSteuerBescheidPIN());
        QVERIFY(filed.getBescheidZertifikatType() != 0);
        QCOMPARE(fileContent(key.getPrivateKeyPath()), filed.getFile(kvoAbgabeDaten::BescheidSchluesselPrivat));
        QCOMPARE(fileContent(key.getPublicKeyPath()), filed.getFile(kvoAbgabeDaten::BescheidSchluesselOeffentlich));
        // The mask keeps the read rights of the group and of others, and neither may be set on the
        // private key's file.
        QCOMPARE(QFile(key.getPrivateKeyPath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        ElsterCertificate noticeKey;
        // The private key has the format of an ordinary certificate file, so the same reader and
        // the same signing work on it. Its PIN is the notice PIN, not the one used for the filing.
        QVERIFY(ElsterCertificate::fromFileContent(key.getPrivateKeyFileData(), &noticeKey, &problem));
        QCOMPARE(noticeKey.idnr, QString(ElsterCase::kTaxpayerIdNr));
        QByteArray signature;
        QVERIFY(noticeKey.sign("Bescheid", filed.getSteuerBescheidPIN(), &signature, &problem));
        // The wrong PIN has to differ from the generated one. It is 000000 unless the filing
        // happened to get just that, in which case 111111 is tried.
        QVERIFY(!noticeKey.sign("Bescheid", QStringLiteral("000000") == filed.getSteuerBescheidPIN() ? "111111" : "000000",
                                &signature, &problem));

        // The filer's own PIN is the key's; no notice, no key.
        ElsterAPI::SteuerbescheidRequest request(true);
        request.setPIN(QStringLiteral("246810"));
        // The same return as returnOf() builds, apart from the request, which here brings its own
        // PIN.
        const kvoElsterJahressteuerData chosen(ProjektIndex::defaultIndex(), 3,
                                               kvoElsterJahressteuerData::formsWithData(ProjektIndex::defaultIndex(), 3),
                                               true, true, true, false, request);
        QCOMPARE(ElsterFiling::file(chosen, folder(), &m_certificate, kPin, &problem).getSteuerBescheidPIN(),
                 QStringLiteral("246810"));
        const kvoAbgabeDaten without = ElsterFiling::file(returnOf(false), folder(), &m_certificate, kPin, &problem);
        QVERIFY(!without.isEmpty());
        QVERIFY(!without.hasFile(kvoAbgabeDaten::BescheidSchluesselPrivat));
        QVERIFY(without.getSteuerBescheidPIN().isEmpty());
    }

    // The office's test certificate (made at its terminal, the PIN typed
    // twice) signs for any holder; such a filing, and any filing made while
    // the filer's "ElsterTestversandAnwender" is on, is listed as a test and
    // never processed. Other filings are processed as before.
    void testFilingsAreTakenNotProcessed()
    {
        makeCase();
        // The commands get no folder as an argument, so they are led to the test's office through
        // the environment.
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(folder().root()));
        const QString testCertificate = m_dir.filePath(QStringLiteral("elster.test/test-vast-soft-pse.pfx"));
        // init() empties the office folder alone, and this file lies beside it. Without the
        // removal, a file from an earlier run could hide that the mistyped attempt writes nothing.
        QFile::remove(testCertificate);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        TaxOfficeCommands commands(FormCatalog::instance(), outStream, errStream);
        // The second entry differs from the first, so the command has to end with 1 and must not
        // leave a file behind.
        TypedPins mistyped({QStringLiteral("123456"), QStringLiteral("123457")});
        commands.setConsole(&mistyped);
        const QStringList make{QStringLiteral("certificate"), QStringLiteral("--test"), QStringLiteral("--out"), testCertificate};
        QCOMPARE(commands.run(make), 1);
        QVERIFY(!QFile::exists(testCertificate));
        TypedPins typed({QStringLiteral("123456"), QStringLiteral("123456")});
        commands.setConsole(&typed);
        QCOMPARE(commands.run(make), 0);
        ElsterCertificate test;
        QString problem;
        QVERIFY(ElsterCertificate::readFile(testCertificate, &test, &problem));
        // The holder's number is the reserved test number and not the taxpayer's. An ordinary
        // certificate of another holder would be refused, as the "foreign certificate" row of
        // receptionRefuses() shows.
        QCOMPARE(test.idnr, TaxOfficeCertificates::kTestIdNr);
        QCOMPARE(test.keyDerivation().cost, ElsterCertificate::kScryptLowCost);

        const QString signedTest = ElsterFiling::file(returnOf(), folder(), &test, QStringLiteral("123456"), &problem)
                                       .getElsterTelenummer();
        QVERIFY2(!signedTest.isEmpty(), qPrintable(problem));
        // The option is global, so it is switched on for one filing and off again before the real
        // one. It is off during processing, which shows that the mark is set when filing and kept
        // with the submission.
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("ElsterTestversandAnwender"), OptionSection::Printer);
        const QString markedTest = ElsterFiling::file(returnOf(), folder(), nullptr, QString(), &problem).getElsterTelenummer();
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("ElsterTestversandAnwender"), OptionSection::Printer);
        QVERIFY(!markedTest.isEmpty());
        const QString real = fileSigned(returnOf());
        QVERIFY(!real.isEmpty());

        // A day later every delay is over, so waiting cannot be the reason that the two test
        // filings are left out.
        m_now = m_now.addDays(1);
        QCOMPARE(office().release(&problem), QStringList{real});
        // Drops what the certificate commands printed, so that the count below covers the status
        // list alone.
        out.clear();
        QCOMPARE(commands.run({QStringLiteral("status")}), 0);
        QCOMPARE(out.count(QStringLiteral("Testversand, nicht bearbeitet")), 2);
        QVERIFY(out.contains(signedTest + QStringLiteral("  Testversand, nicht bearbeitet")));
        QVERIFY(out.contains(markedTest + QStringLiteral("  Testversand, nicht bearbeitet")));
        QCOMPARE(answersInInbox(), 1);
        qunsetenv(TaxOfficeFolder::rootVariable());
    }

    void rejectionComesWithItsReasons()
    {
        makeCase(false);
        const QString ticket = fileSigned(returnOf());
        QString problem;
        // release() answers at once. The clock has not moved since the filing, and process() would
        // still be waiting.
        QCOMPARE(office().release(&problem), QStringList{ticket});
        const NoticeFetch fetched = fetch();
        // A rejection is delivered by the same download but does not count as an added notice. It
        // comes in its own list with the office's reasons.
        QCOMPARE(fetched.added, 0);
        QCOMPARE(fetched.rejections.size(), 1);
        QCOMPARE(fetched.rejections.first().reasons, QStringList{QStringLiteral("Die Steuernummer fehlt.")});
        QCOMPARE(office().entries().first().state, QStringLiteral("rejected"));
    }

    void withoutCertificateTheCoverLetterIsKept()
    {
        Steuer* steuer = makeCase();
        QString problem;
        // A null certificate files without a signature, so the PIN is left empty.
        const kvoAbgabeDaten filed = ElsterFiling::file(returnOf(false), folder(), nullptr, QString(), &problem);
        QCOMPARE(filed.getAbgabeart(), 2);
        QVERIFY(filed.hasFile(kvoAbgabeDaten::Begleitschreiben));
        QVERIFY(!jsonOf(submissionFile(filed.getElsterTelenummer())).contains(QStringLiteral("signature")));
        // Without "ElsterBescheidrueck" the office assesses but sends nothing.
        QCOMPARE(office().release(&problem).size(), 1);
        QCOMPARE(office().entries().first().state, QStringLiteral("assessed"));
        QCOMPARE(fetch().added, 0);
        // The download brought nothing, yet the filing itself stays on record in the case.
        QCOMPARE(steuer->Prt()->getAllAbgabeDaten(3).size(), 1);
    }

    void answersOfOthersAreRefusedOrPassedOver()
    {
        makeCase();
        const QString ticket = fileSigned(returnOf());
        QString problem;
        office().release(&problem);
        const QString notices = folder().path(TaxOfficeFolder::Notices);
        // The genuine notice is the template for the falsified ones and is then removed, so that
        // the inbox holds no answer the case could accept.
        QJsonObject foreign = jsonOf(QDir(notices).filePath(ticket + QStringLiteral(".json")));
        QFile::remove(QDir(notices).filePath(ticket + QStringLiteral(".json")));
        // The case's filing and person, but another tax number.
        QJsonObject otherNumber = foreign;
        QJsonObject data = otherNumber.value(QStringLiteral("data")).toObject();
        QJsonArray records = data.value(QStringLiteral("records")).toArray();
        for (int i = 0; i < records.size(); ++i) {
            QJsonObject record = records.at(i).toObject();
            if (record.value(QStringLiteral("number")).toString() == ElsterAPI::SteuerbescheidData::kSteuernummer) {
                record.insert(QStringLiteral("value"), QStringLiteral("9198012345678"));
                records.replace(i, record);
            }
        }
        data.insert(QStringLiteral("records"), records);
        otherNumber.insert(QStringLiteral("data"), data);
        // Written before the person in foreign is changed, so the tax number is the one thing
        // wrong in this answer.
        writeJson(QDir(notices).filePath(QStringLiteral("steuernummer.json")), otherNumber);
        foreign.insert(QStringLiteral("meta"), QJsonObject{{QStringLiteral("idnr"), ElsterCase::kSpouseIdNr}});
        writeJson(QDir(notices).filePath(QStringLiteral("fremd.json")), foreign);
        // This copy already carries the other person and now gets another ticket as well. It is
        // passed over and not listed as refused, so the ticket decides before the person is
        // compared.
        QJsonObject otherFiling = foreign;
        QJsonObject info = otherFiling.value(QStringLiteral("info")).toObject();
        info.insert(QStringLiteral("transferTicket"), QStringLiteral("FA-ANDERER-FALL"));
        otherFiling.insert(QStringLiteral("info"), info);
        writeJson(QDir(notices).filePath(QStringLiteral("anderer.json")), otherFiling);
        QFile broken(QDir(notices).filePath(QStringLiteral("kaputt.json")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{\"format\": ");
        broken.close();

        const NoticeFetch fetched = fetch();
        QCOMPARE(fetched.added, 0);
        // Of the four files three are refused, and they are listed in the order of their names.
        // The one for another filing is not mentioned.
        QCOMPARE(fetched.refused.size(), 3);
        QCOMPARE(fetched.refused.at(0).fileName, QStringLiteral("fremd.json"));
        QCOMPARE(fetched.refused.at(1).fileName, QStringLiteral("kaputt.json"));
        QCOMPARE(fetched.refused.at(2).fileName, QStringLiteral("steuernummer.json"));
        QVERIFY2(fetched.refused.at(2).problem.contains(QStringLiteral("9198012345678")),
                 qPrintable(fetched.refused.at(2).problem));
        // Neither a refused answer nor one that was passed over is deleted from the office's
        // folder.
        QCOMPARE(QDir(notices).entryList(QDir::Files).size(), 4);
    }

    // The inbox is taken whole or not at all: cancelled, or with more
    // answers to the filings than are kept, no notice joins the case, and
    // the next download takes it.
    void inboxIsTakenWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled after the first file") << 2 << true;
        // The copies are added to the office's own notice, so the inbox holds kMaxAnswers + 1
        // answers, one more than the download keeps.
        QTest::newRow("more answers than kept") << NoticeFetch::kMaxAnswers << false;
    }

    void inboxIsTakenWholeOrNotAtAll()
    {
        QFETCH(int, copies);
        QFETCH(bool, cancel);
        Steuer* steuer = makeCase();
        const QString ticket = fileSigned(returnOf());
        QString problem;
        QCOMPARE(office().release(&problem), QStringList{ticket});
        const QDir notices(folder().path(TaxOfficeFolder::Notices));
        QStringList made;
        // The copies differ in file name alone. They carry the ticket of the same filing inside,
        // so they count as answers to it and are not passed over.
        for (int i = 0; i < copies; ++i) {
            made << notices.filePath(QStringLiteral("%1-%2.json").arg(ticket).arg(i));
            QVERIFY(QFile::copy(notices.filePath(ticket + QStringLiteral(".json")), made.last()));
        }
        // The runner is given the reading as a function and passes it a progress callback whose
        // result says whether to go on. With done < 1 the reading continues at 0 and stops after
        // the first file.
        const auto stopAfterOneFile = [](const auto& read) { read([](qint64 done, qint64) { return done < 1; }); };

        const NoticeFetch stopped = fetch(kvoElsterSteuerbescheidData::NurNeue,
                                          cancel ? NoticeFetch::Runner(stopAfterOneFile) : NoticeFetch::Runner());
        QCOMPARE(stopped.cancelled, cancel);
        QCOMPARE(stopped.tooMany, !cancel);
        QCOMPARE(stopped.added, 0);
        const ElsterBDSListe_* list = steuer->Losst()->GetElsterBDSListe(0);
        // The case may have no list of notices yet, which is as good as an empty one here.
        QVERIFY(!list || list->count() == 0);

        // With the copies gone the original remains and is added. The download that stopped
        // therefore did not mark it as already taken.
        for (const QString& path : made)
            QVERIFY(QFile::remove(path));
        QCOMPARE(fetch().added, 1);
    }

    // However many files of the office's answers do not read, the download
    // tells so in one box: twenty by name, the others counted and logged.
    void brokenAnswersMakeOneBox_data()
    {
        // The rows stand on both sides of the limit of twenty names: 20 files leave no remainder
        // and 21 leave one.
        QTest::addColumn<int>("files");
        QTest::newRow("1") << 1;
        QTest::newRow("20") << 20;
        QTest::newRow("21") << 21;
        QTest::newRow("3,001") << 3001;
    }

    void brokenAnswersMakeOneBox()
    {
        QFETCH(int, files);
        makeCase();
        QString problem;
        // Nothing has been filed in this test, so the office's folders have to be created before
        // files can be put there.
        QVERIFY(folder().prepare(&problem));
        const QDir notices(folder().path(TaxOfficeFolder::Notices));
        for (int i = 0; i < files; ++i) {
            // Padding to four digits gives names such as kaputt-0007.json, and their alphabetical
            // order is that of the numbers.
            QFile broken(notices.filePath(QStringLiteral("kaputt-%1.json").arg(i, 4, 10, QLatin1Char('0'))));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("{\"format\": ");
        }
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(folder().root()));
        // The guard removes the variable even when one of the comparisons below fails and returns
        // early.
        const auto unset = qScopeGuard([] { qunsetenv(TaxOfficeFolder::rootVariable()); });
        // Has to exist before the download starts, as it answers the boxes and records them in its
        // transcript.
        KvoServices::ScriptedUserInteraction answers;
        KvoPlatformApi::LogCapture log;
        QVERIFY(!kvoElsterTaxGui(nullptr).download(kvoElsterSteuerbescheidData(3, {}, kvoElsterSteuerbescheidData::NurNeue)));
        QCOMPARE(answers.transcript().size(), 1);
        const QString text = answers.last().text;
        // For 3,001 files this gives 20 shown and 2,981 left. For 1 and 20 files the rest is 0,
        // and then neither the closing line nor the log entry may appear.
        const int shown = qMin(files, KvoServices::MessageList::kShownItems);
        const int rest = files - shown;
        QCOMPARE(text.count(QStringLiteral("kaputt-")), shown);
        QCOMPARE(text.contains(QStringLiteral("… und %1 weitere (siehe Programmprotokoll)").arg(rest)), rest > 0);
        QCOMPARE(log.count(QStringLiteral("(%1 nicht angezeigt)").arg(rest)), rest > 0 ? 1 : 0);
        // Only the names missing from the box go to the log, so no file is listed twice and none
        // is lost.
        QCOMPARE(log.lines().join(QString()).count(QStringLiteral("kaputt-")), rest);
    }

    void thePinIsAskedPerSigningAndKeptNowhere()
    {
        Steuer* steuer = makeCase();
        const QString certificateFile = m_dir.filePath(QStringLiteral("erika.cert"));
        QFile file(certificateFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_certificate.toFileContent());
        file.close();
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(folder().root()));
        // The configuration brings a file and a name but no PIN, so the dialog has to ask for it.
        const ElsterAPI::CertificateConfiguration certificate(certificateFile, QStringLiteral("Erika"));
        {
            // Each attempt has its own block, so the first set of scripted answers is gone before
            // the second begins.
            KvoServices::ScriptedUserInteraction answers;
            answers.answerText(QStringLiteral("falsch-123"));
            QVERIFY(!kvoElsterTaxGui(nullptr).send(returnOf(), certificate, false, false));
            QCOMPARE(answers.transcript().first().kind, KvoServices::AskKind::Password);
            QVERIFY(answers.last().text.contains(QStringLiteral("PIN ist falsch")));
            QVERIFY(QDir(folder().path(TaxOfficeFolder::Outbox)).isEmpty());
        }
        {
            KvoServices::ScriptedUserInteraction answers;
            answers.answerText(kPin);
            QVERIFY(kvoElsterTaxGui(nullptr).send(returnOf(), certificate, false, false));
        }
        qunsetenv(TaxOfficeFolder::rootVariable());
        // One filing is recorded after two attempts: the one with the wrong PIN left no trace in
        // the case.
        QCOMPARE(steuer->Prt()->getAllAbgabeDaten(3).size(), 1);
        QString problem;
        // Lets the office write its answer first, so that the search below covers those files as
        // well.
        office().release(&problem);
        QDirIterator files(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList looked;
        while (files.hasNext()) {
            QFile read(files.next());
            QVERIFY(read.open(QIODevice::ReadOnly));
            QVERIFY2(!read.readAll().contains(kPin.toUtf8()), qPrintable(read.fileName()));
            looked.append(read.fileName());
        }
        // Guards the search itself: with hardly any files to look at, not finding the PIN would
        // say nothing.
        QVERIFY(looked.size() >= 4);
        QFile log(KvoPlatformApi::Directories::logFile());
        // The program's log need not exist. If it can be opened, it must not contain the PIN
        // either.
        if (log.open(QIODevice::ReadOnly))
            QVERIFY(!log.readAll().contains(kPin.toUtf8()));
    }

    // An objection against a notice of the office.
    static kvoElsterEinspruchData objectionTo(const QString& ticket, bool test = false)
    {
        // The tax number is the one of makeCase() in its long form: 181/815/08155 becomes
        // 9181081508155, with a leading 9 and a 0 after 181.
        kvoElsterEinspruchData objection(3, QStringLiteral("9181081508155"), QDate(2018, 5, 17),
                                         {{QStringLiteral("Allgemein"), QStringLiteral("<p>Sehr geehrte Damen und Herren,</p>")},
                                          {QStringLiteral("Arbeitsmittel"), QStringLiteral("<p>Die Belege liegen bei.</p>")}},
                                         true);
        objection.setBescheidTicket(ticket);
        objection.setTestversand(test);
        return objection;
    }

    // The office takes an objection only from the holder of the notice it
    // answers, signed with the certificate it registered for that holder.
    void objectionOnlyFromTheHolder_data()
    {
        // An empty reason marks the row that must be accepted. The others name the text with which
        // the office refuses.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the holder") << "" << "";
        QTest::newRow("unknown notice") << "notice"
                                        << "Der Bescheid, gegen den sich der Einspruch richtet, ist dem Finanzamt nicht bekannt.";
        QTest::newRow("a ticket that is a path") << "path"
                                                 << "Der Bescheid, gegen den sich der Einspruch richtet, ist dem Finanzamt nicht bekannt.";
        QTest::newRow("another person") << "person" << "Der Einspruch kommt nicht vom Empfänger des Bescheids.";
        QTest::newRow("changed reason") << "reason" << "Die Prüfsumme des Einspruchs stimmt nicht: die Daten wurden verändert.";
        QTest::newRow("bad signature") << "signature" << "Die Signatur des Einspruchs ist ungültig.";
    }
    void objectionOnlyFromTheHolder()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        makeCase();
        // The office does not process the return here. For the reception it is enough that the
        // return was handed in to know its ticket.
        const QString filed = fileSigned(returnOf());
        QVERIFY(!filed.isEmpty());
        QString ticket = filed;
        if (change == QLatin1String("notice"))
            ticket = QStringLiteral("FA-20180101000000000-0000");
        else if (change == QLatin1String("path"))
            ticket = QStringLiteral("../outbox/") + filed;
        ElsterCertificate signer = m_certificate;
        QString problem;
        if (change == QLatin1String("person")) {
            QVERIFY(ElsterCertificate::create(ElsterCase::kSpouseIdNr, QStringLiteral("Max"), kPin, &signer, &problem,
                                             ElsterCertificate::KeyCost::Low));
            // The other person's certificate is registered, so the objection does not fail for an
            // unknown certificate but because the holder did not receive the notice.
            QVERIFY(TaxOfficeCertificates::registerCertificate(folder(), signer, &problem));
        }
        TaxOfficeObjection objection = ElsterEinspruchFiling::objection(objectionTo(ticket), signer.idnr);
        QVERIFY(signer.sign(objection.digest().toLatin1(), kPin, &objection.signature, &problem));
        objection.certificate = signer.publicPart();
        if (change == QLatin1String("signature"))
            objection.signature[0] = char(objection.signature.at(0) ^ 1);
        QByteArray content = objection.toFileContent();
        // Replaces a sentence from objectionTo() after the signing, so the digest no longer fits.
        // The two texts have to match, or the row would send an unchanged objection.
        if (change == QLatin1String("reason"))
            content.replace("Die Belege liegen bei.", "Die Belege fehlen.");
        const QString received = TaxOfficeReception::receiveObjection(folder(), content, &problem);
        QCOMPARE(problem, reason);
        QCOMPARE(received.startsWith(QStringLiteral("EA-")), reason.isEmpty());
        // Exactly one file is stored for an accepted objection and none for a refused one.
        QCOMPARE(QDir(folder().path(TaxOfficeFolder::Objections)).entryList(QDir::Files).size(), reason.isEmpty() ? 1 : 0);
    }

    // The case records the objection with its ticket; the office
    // acknowledges it after its delay, and a test send never.
    void objectionAcknowledgedAfterTheDelay()
    {
        Steuer* steuer = makeCase();
        const QString filed = fileSigned(returnOf());
        QString problem;
        QTemporaryDir previews;
        const QString preview = previews.filePath(QStringLiteral("vorschau.pdf"));
        {
            // The block closes the file, so its content is written out before the filing uses it.
            QFile file(preview);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4 Vorschau");
        }
        kvoElsterEinspruchData objection = objectionTo(filed);
        objection.setPreviewPDFItemList({{preview, QStringLiteral("ELSTER-Vorschau")}});
        const kvoAbgabeDaten record = ElsterEinspruchFiling::file(objection, *steuer, folder(), m_certificate, kPin, &problem);
        QVERIFY2(!record.isEmpty(), qPrintable(problem));
        const kvoAbgabeDaten kept = steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::EinspruchElster, 3);
        QCOMPARE(kept.getElsterTelenummer(), record.getElsterTelenummer());
        QVERIFY(kept.hasFile(kvoAbgabeDaten::EinspruchDokument));
        QVERIFY(ElsterEinspruchFiling::file(objectionTo(filed, true), *steuer, folder(), m_certificate, kPin, &problem)
                    .isFilled());
        // With the wrong PIN the record is empty, and the search for the test objection below
        // relies on this attempt leaving no entry.
        QVERIFY(ElsterEinspruchFiling::file(objectionTo(filed), *steuer, folder(), m_certificate,
                                            QStringLiteral("falsch-123"), &problem)
                    .isEmpty());

        // Asks a new processing object on every call, so the state reflects the folder and the
        // clock at that moment. An unknown ticket gives an empty string, which matches none of the
        // expected states.
        const auto stateOf = [this](const QString& ticket) {
            for (const TaxOfficeProcessing::Entry& entry : office().entries()) {
                if (entry.ticket == ticket)
                    return entry.state;
            }
            return QString();
        };
        QVERIFY(office().process(&problem).isEmpty());
        QCOMPARE(stateOf(record.getElsterTelenummer()), QStringLiteral("waiting"));
        QString test;
        // The ticket of the test send was not kept above. It is found as the one objection in the
        // list that is not the recorded one.
        for (const TaxOfficeProcessing::Entry& entry : office().entries()) {
            if (entry.isObjection() && entry.ticket != record.getElsterTelenummer())
                test = entry.ticket;
        }
        QCOMPARE(stateOf(test), QStringLiteral("test"));
        m_now = m_now.addSecs(240);
        // The return filed at the start becomes due in the same run, so the list holds more than
        // this ticket and is searched instead of compared.
        QVERIFY(office().process(&problem).contains(record.getElsterTelenummer()));
        QCOMPARE(stateOf(record.getElsterTelenummer()), QStringLiteral("acknowledged"));
        QCOMPARE(stateOf(filed), QStringLiteral("notice"));
        // Even release(), which ignores the delay, leaves the test objection as it is.
        office().release(&problem);
        QCOMPARE(stateOf(test), QStringLiteral("test"));
    }

    void officeSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("maxDelay");
        // A file that cannot be used leaves the defaults in force: one rule and a longest delay of
        // 180 seconds.
        QTest::newRow("not JSON") << QByteArray("{") << 1 << 180;
        QTest::newRow("bad rule") << QByteArray(R"({"rules": [{"field": "x", "action": "drop"}]})") << 1 << 180;
        // Zero minutes and an empty list are valid settings, so they must be taken over and not
        // mistaken for missing ones.
        QTest::newRow("own") << QByteArray(R"({"delayMinutes": {"min": 0, "max": 0}, "rules": []})") << 0 << 0;
    }

    void officeSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, rules);
        QFETCH(int, maxDelay);
        QString problem;
        // init() removed the office folder, so it has to be created before office.json can be
        // written into it.
        QVERIFY(folder().prepare(&problem));
        QFile file(folder().rootFile(QStringLiteral("office.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const TaxOfficeSettings settings = TaxOfficeSettings::read(folder());
        QCOMPARE(settings.rules.size(), rules);
        QCOMPARE(settings.maxDelaySeconds, maxDelay);
    }

    // A VAT declaration files its own values as a submission of its data
    // type, signed and without a notice (no key pair, no computed result);
    // the office keeps it without answering, a test as a test, and the
    // income-tax return's submission names no data type, so that the
    // digests of the filings before stay valid.
    void vatDeclarationsAreFiledWithoutNotice()
    {
        Steuer* steuer = makeCase();
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(folder().root()));
        // The digest is built from the payload, so a new field in it would change the digest of an
        // income-tax return.
        QVERIFY(!ElsterFiling::submission(returnOf(), TaxOfficeSubmission::WithCertificate).payload()
                     .contains(QStringLiteral("dataType")));
        QStringList kennziffern;
        // This sheet holds no values, so there is nothing to file and initAbgabe() has to say so.
        DatenBase* empty = steuer->GetDB(QStringLiteral("Va_[M]\\Va0010_\\Va0000_"), true);
        QVERIFY(!Va0000_(*empty).initAbgabe(&kennziffern));
        const QString form = QStringLiteral("Va_[M]\\Va0001_\\");
        steuer->setValue(form + QStringLiteral("va_Zeitraum"), DatenTyp(1));
        steuer->setValue(form + QStringLiteral("va_Kz81"), DatenTyp(12000));
        steuer->setValue(form + QStringLiteral("va_Kz66"), DatenTyp::amount(380.5));
        steuer->setValue(QStringLiteral("Va_[M]\\Va0031_\\va31_Sondervorauszahlung"), DatenTyp(1200));

        // Builds the declaration from the Va0000_ node below the given sheet. If that sheet has
        // nothing to file, the result has no forms or values, and the checks that follow fail on
        // it.
        const auto declaration = [steuer](const QString& path) {
            const Va0000_ elster(*steuer->GetDB(path + QStringLiteral("\\Va0000_"), true));
            QStringList ids;
            if (!elster.initAbgabe(&ids))
                return kvoElsterJahressteuerData(ProjektIndex(), 0, QString(), {}, {});
            return elster.buildElsterData(ids);
        };
        const kvoElsterJahressteuerData advance = declaration(QStringLiteral("Va_[M]\\Va0001_"));
        QCOMPARE(advance.dataType(), int(EPA_::UStVoranmeldung));
        QCOMPARE(advance.values().value(form + QStringLiteral("va_Kz66")), DatenTyp::amount(380.5).toStorageText());
        // The stored period 1 appears in the document as the name of the month.
        QCOMPARE(advance.document().forms.first().rows.first(),
                 (FormDocumentRow{false, QStringLiteral("Voranmeldungszeitraum"), QStringLiteral("Januar")}));
        QStringList errors;
        QVERIFY2(kvoElsterTaxCore::validate(advance, &errors), qPrintable(errors.join('\n')));
        const QString real = fileSigned(advance);
        QVERIFY(!real.isEmpty());
        const QJsonObject filed = jsonOf(submissionFile(real)).value(QStringLiteral("submission")).toObject();
        QCOMPARE(filed.value(QStringLiteral("dataType")).toInt(), int(EPA_::UStVoranmeldung));
        // Three values were set on this sheet. The special prepayment belongs to Va0031_ and must
        // not get into the advance return.
        QCOMPARE(filed.value(QStringLiteral("values")).toObject().size(), 3);
        QVERIFY(filed.value(QStringLiteral("result")).toObject().value(QStringLiteral("balance")).toString().isEmpty());
        // The filing is recorded under 1, while the income-tax returns here are looked up under 3.
        // fetch() therefore does not ask for answers to it.
        const kvoAbgabeDaten kept = steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 1);
        QCOMPARE(kept.getElsterTelenummer(), real);
        QVERIFY(!kept.getElsterBescheidRueck() && !kept.hasFile(kvoAbgabeDaten::BescheidSchluesselPrivat));

        // Covers the second advance return and the extension, and is switched off again before
        // processing, as the mark belongs to the submissions.
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("ElsterTestversandAnwender"), OptionSection::Printer);
        const QString test = fileSigned(advance);
        const QString extension = fileSigned(declaration(QStringLiteral("Va_[M]\\Va0031_")));
        vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("ElsterTestversandAnwender"), OptionSection::Printer);
        QVERIFY(!test.isEmpty() && !extension.isEmpty());

        QString problem;
        m_now = m_now.addDays(1);
        QCOMPARE(office().release(&problem), QStringList{real});
        QCOMPARE(answersInInbox(), 0);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        TaxOfficeCommands commands(FormCatalog::instance(), outStream, errStream);
        QCOMPARE(commands.run({QStringLiteral("status")}), 0);
        QVERIFY2(out.contains(real + QStringLiteral("  Umsatzsteuer-Voranmeldung: eingegangen und abgelegt (kein Bescheid)")),
                 qPrintable(out));
        QVERIFY(out.contains(test + QStringLiteral("  Umsatzsteuer-Voranmeldung: Testversand, nicht bearbeitet")));
        QVERIFY(out.contains(extension + QStringLiteral("  Dauerfristverlängerung: Testversand, nicht bearbeitet")));
        // The return was received and stored but has no notice, so there is nothing to amend.
        QVERIFY(!office().amend(real, &problem));
        qunsetenv(TaxOfficeFolder::rootVariable());
    }

    // The e-filing core files without a window: signed with the PIN the
    // certificate configuration brings (a wrong one files nothing), its item
    // naming the filed return's and the send report's PDFs; the office's
    // "blocked" setting is what the check before a send reads.
    void coreFilesWithoutWindows()
    {
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(folder().root()));
        Steuer* steuer = makeCase();
        const QString certificate = m_dir.filePath(QStringLiteral("test.pfx"));
        QFile file(certificate);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_certificate.toFileContent());
        file.close();
        // Not const, because the core puts its results into this object: the list of items, the
        // preview and the print.
        kvoElsterJahressteuerData data = returnOf(false);
        kvoElsterTaxCore core;

        // The medium brings a PIN along, here a wrong one. The core has no window to ask for
        // another, so the send fails with one line of explanation.
        QVERIFY(!core.send(data, ElsterAPI::CertificateConfiguration(ElsterAPI::CertificateMedium(certificate, QStringLiteral("falsch-123")))));
        QCOMPARE(core.getErrorLines().size(), 1);
        QVERIFY(QDir(folder().path(TaxOfficeFolder::Outbox)).entryList(QDir::Files).isEmpty());
        // This configuration holds a name but no PIN. Where the dialog would ask, the core has to
        // give up.
        QVERIFY(!core.send(data, ElsterAPI::CertificateConfiguration(certificate, QStringLiteral("ohne PIN"))));

        QVERIFY(core.send(data, ElsterAPI::CertificateConfiguration(ElsterAPI::CertificateMedium(certificate, kPin))));
        QVERIFY(core.getErrorLines().isEmpty());
        QCOMPARE(steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 3).getAbgabeart(), 4);
        // The two failed sends left no item behind, and a successful one also starts with an empty
        // list of errors.
        QCOMPARE(data.getItemList().size(), 1);
        // A copy, because its paths are still needed after the preview has been made on the same
        // data.
        const kvoElsterJahressteuerItem item = data.getItemList().first();
        for (const QString& pdf : {item.getSendingResponse().getPDFPath(), item.getSendeberichtPath()}) {
            QVERIFY(FenuTest::isPrivateFile(pdf));
            // The PDFs are registered for removal, so they last until the cleanup further down and
            // the caller does not have to delete them.
            QVERIFY(KvoServices::TemporarilyFilesTrash::instance()->files(0).contains(pdf));
        }
        QVERIFY(core.preview(data));
        QVERIFY(QFile::exists(data.getItemList().first().getPreviewResponse().getPDFPath()));

        // A print leaves the package's page tree: the return's forms, marked.
        kvoPrintJobOptions print(3, kvoPrintJobOptions::CopyOwnRecords, true, 1, QString());
        // The PDF printer is given a target file, so the print runs without a device and without
        // asking for a file name.
        print.setPrinter({vnPrinterList::pdfPrinterName(), m_dir.filePath(QStringLiteral("druck.pdf"))});
        QVERIFY(core.print(data, print));
        // Takes the tree out of the print result. From here the test owns it and it is freed at
        // the end of the scope.
        const std::unique_ptr<vnFviewTreeNode> tree = data.getPrintResult()->takeFviewTree();
        QVERIFY(tree && tree->isSelected());
        QVERIFY(!data.dlgPaths().isEmpty());
        // One page for each form path and in the same order, so the index links the tree with
        // dlgPaths().
        QCOMPARE(tree->childCount(), data.dlgPaths().size());
        for (int i = 0; i < tree->childCount(); ++i) {
            QVERIFY(tree->child(i)->isPage());
            QCOMPARE(tree->child(i)->page(), Identifikator(data.dlgPaths().at(i)));
        }
        // Removes the registered files. The send report, which was still listed above, must then
        // be gone from the disk.
        KvoServices::TemporarilyFilesTrash::instance()->cleanup(0, false);
        QVERIFY(!QFile::exists(item.getSendeberichtPath()));

        vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
        QVERIFY(!isElsterBlocked(options));
        // The same options give a different answer once the file is written, so the office's
        // setting is read anew for each check.
        writeJson(folder().rootFile(QStringLiteral("office.json")), QJsonObject{{QStringLiteral("blocked"), true}});
        QVERIFY(isElsterBlocked(options));
        qunsetenv(TaxOfficeFolder::rootVariable());
    }
};

// The class has Q_OBJECT but is declared in a source file and not in a header, so the code moc
// generates for it has to be included below.
FENU_TEST_MAIN(TestTaxOffice)
#include "tst_taxoffice.moc"
