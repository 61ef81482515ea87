#include "core/data/datentyp.h"
#include "fenutest.h"
#include "elstercase.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/retrieval/asteinrichtung.h"
#include "elster/retrieval/kvoasteinrichtungdialog.h"
#include "elster/retrieval/kvobelegabrufassistent.h"
#include "elster/retrieval/retrievalpersons.h"
#include "elster/retrieval/vasteinrichtung.h"
#include "elster/taxoffice/taxofficeretrievalservice.h"
#include "interview/formcatalog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"
#include "taxoffice/taxofficecommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using Unlock = TaxOfficeRetrievalService::Unlock;

QString codeOf(const TaxOfficeFolder& office, const QString& idnr)
{
    for (const TaxOfficeRetrievalService::Letter& letter : TaxOfficeRetrievalService(office).letters()) {
        if (letter.idnr == idnr)
            return letter.code;
    }
    return QString();
}

QStringList idnrsOf(const QList<vnAbrufStatusEntry>& entries)
{
    QStringList found;
    for (const vnAbrufStatusEntry& entry : entries)
        found << entry.steuerIdNr + QLatin1Char(':') + entry.status;
    return found;
}

} // namespace

class RetrievalServiceTest : public QObject
{
    Q_OBJECT

    enum Entered { AsPrinted, LowerCaseWithBlanks, OneCharacterOff, Nothing, TheOtherLetters };

    QTemporaryDir m_dir;
    TaxOfficeFolder office() const { return TaxOfficeFolder(m_dir.filePath(QStringLiteral("finanzamt"))); }

    vnCloudAccessManager* manager() const { return vnCloudAccessManager::getInstance(); }

    // fenu-taxoffice with the arguments; its exit code and what it printed.
    int tool(const QStringList& arguments, QString* out)
    {
        QString err;
        QTextStream outStream(out), errStream(&err);
        return TaxOfficeCommands(FormCatalog::instance(), outStream, errStream).run(arguments);
    }

private slots:
    void initTestCase()
    {
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(office().root()));
    }

    void init()
    {
        QDir(office().root()).removeRecursively();
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        vnCloudAccessManager::releaseInstance();
        QDir(QDir(FenuTest::homeDir()).filePath(QStringLiteral("data"))).removeRecursively();
    }

    void cleanup() { vnCloudAccessManager::releaseInstance(); }

    void unlockCodes_data()
    {
        QTest::addColumn<int>("entered");
        QTest::addColumn<int>("result");
        QTest::newRow("as printed") << int(AsPrinted) << int(Unlock::Unlocked);
        QTest::newRow("lower case, blanks") << int(LowerCaseWithBlanks) << int(Unlock::Unlocked);
        QTest::newRow("one character off") << int(OneCharacterOff) << int(Unlock::WrongCode);
        QTest::newRow("nothing") << int(Nothing) << int(Unlock::WrongCode);
        QTest::newRow("the other letter's") << int(TheOtherLetters) << int(Unlock::WrongCode);
    }

    // The office sends one letter per person, keeps no code in the clear and
    // takes only the person's own code.
    void unlockCodes()
    {
        QFETCH(int, entered);
        QFETCH(int, result);
        const TaxOfficeRetrievalService service(office());
        QString problem;
        const QString key = service.registerPersons(QStringLiteral("konto"),
                                                    {{ElsterCase::kTaxpayerIdNr, QStringLiteral("Erika Muster")},
                                                     {ElsterCase::kSpouseIdNr, QStringLiteral("Max Muster")}},
                                                    &problem);
        QVERIFY2(TaxOfficeRetrievalService::isKey(key), qPrintable(problem));
        const QString code = codeOf(office(), ElsterCase::kTaxpayerIdNr);
        const QString other = codeOf(office(), ElsterCase::kSpouseIdNr);
        QCOMPARE(code.size(), 14);
        QVERIFY(code != other);
        const QString registration = QDir(office().path(TaxOfficeFolder::Registrations)).filePath(key + QStringLiteral(".json"));
        QVERIFY(FenuTest::isPrivateFile(registration));
        QFile file(registration);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(code.toUtf8()));

        const QString typed[] = {code, QStringLiteral(" ") + code.toLower().replace(QLatin1Char('-'), QLatin1Char(' ')),
                                 code.left(13) + (code.endsWith(QLatin1Char('A')) ? QStringLiteral("B") : QStringLiteral("A")),
                                 QString(), other};
        QCOMPARE(int(service.unlock(key, ElsterCase::kTaxpayerIdNr, typed[entered], &problem)), result);
    }

    // The letter command prints each letter; a key that is no key of the
    // office, or a number not registered, is refused.
    void lettersAndUnknownRegistrations()
    {
        QString out;
        QCOMPARE(tool({QStringLiteral("letter")}, &out), 1);
        const TaxOfficeRetrievalService service(office());
        QString problem;
        QVERIFY(service.registerPersons(QStringLiteral("k"), {{QStringLiteral("12345678901"), QStringLiteral("X")}}, &problem)
                    .isEmpty());
        QCOMPARE(problem, QStringLiteral("Die Identifikationsnummer 12345678901 ist nicht gültig."));
        const QString key = service.registerPersons(QStringLiteral("k"), {{ElsterCase::kTaxpayerIdNr, QStringLiteral("Erika <b>Muster</b>")}}, &problem);
        QCOMPARE(tool({QStringLiteral("letter"), QStringLiteral("--idnr"), ElsterCase::kSpouseIdNr}, &out), 1);
        QCOMPARE(tool({QStringLiteral("letter"), QStringLiteral("--idnr"), QStringLiteral("86 095 742 719")}, &out), 0);
        QVERIFY(out.contains(QStringLiteral("Erika <b>Muster</b> (Identifikationsnummer 86095742719)")));
        QVERIFY(out.contains(codeOf(office(), ElsterCase::kTaxpayerIdNr)));
        QVERIFY(out.contains(key));
        const QString code = codeOf(office(), ElsterCase::kTaxpayerIdNr);
        QCOMPARE(service.unlock(QStringLiteral("../abrufservice/") + key, ElsterCase::kTaxpayerIdNr, code, &problem),
                 Unlock::UnknownRegistration);
        QCOMPARE(service.unlock(key, ElsterCase::kSpouseIdNr, code, &problem), Unlock::UnknownRegistration);
    }

    // Registration (status 1), a wrong code refused, the right ones (status
    // 2): the service is active for the account.
    void setUpFromRegistrationToActive()
    {
        ElsterCase::make(true);
        const QList<RetrievalPerson> persons = RetrievalPerson::ofCase(ProjektIndex::defaultIndex());
        QCOMPARE(persons.size(), 2);
        AstEinrichtung setup(office());
        KvoServices::MessageText problem;
        QVERIFY(!setup.registerPersons(persons, &problem));
        QVERIFY(problem.text().contains(QStringLiteral("Online-Speicher an")));

        QVERIFY(manager()->createAccount(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        QVERIFY(setup.registerPersons(persons, &problem));
        vnAbrufStatus status = setup.status();
        QCOMPARE(status.status, int(vnAbrufStatus::CodesPending));
        QCOMPARE(status.account, manager()->accountId());
        QCOMPARE(idnrsOf(status.entries), (QStringList{ElsterCase::kTaxpayerIdNr + QStringLiteral(":beantragt"),
                                                      ElsterCase::kSpouseIdNr + QStringLiteral(":beantragt")}));
        QVERIFY(!kvoAstLoginData::isAstActive());

        AstEinrichtung::UnlockResult result =
            setup.unlock({{ElsterCase::kTaxpayerIdNr, QStringLiteral("AAAA-AAAA-AAAA")},
                          {ElsterCase::kSpouseIdNr, codeOf(office(), ElsterCase::kSpouseIdNr)}});
        QCOMPARE(result.unlocked, 1);
        QCOMPARE(result.wrong, QStringList{ElsterCase::kTaxpayerIdNr});
        QVERIFY(!result.complete);
        QCOMPARE(vnTolmCloudUtils::getAbrufstatus(), int(vnAbrufStatus::CodesPending));
        QCOMPARE(setup.withStates(persons).at(1).state, QStringLiteral("freigeschaltet"));

        result = setup.unlock({{ElsterCase::kTaxpayerIdNr, codeOf(office(), ElsterCase::kTaxpayerIdNr)}});
        QVERIFY(result.complete);
        QVERIFY(kvoAstLoginData::isAstActive());
        // Another account has no service.
        QVERIFY(manager()->createAccount(QStringLiteral("bert"), QStringLiteral("geheim2")).isOk());
        QVERIFY(!kvoAstLoginData::isAstActive());
    }

    // A registration the office no longer knows sets the status back, so
    // that the persons can register anew.
    void forgottenRegistrationStartsAgain()
    {
        ElsterCase::make(false);
        QVERIFY(manager()->createAccount(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        AstEinrichtung setup(office());
        KvoServices::MessageText problem;
        QVERIFY(setup.registerPersons(RetrievalPerson::ofCase(ProjektIndex::defaultIndex()), &problem));
        const QString code = codeOf(office(), ElsterCase::kTaxpayerIdNr);
        QVERIFY(QDir(office().path(TaxOfficeFolder::Registrations)).removeRecursively());
        const AstEinrichtung::UnlockResult result = setup.unlock({{ElsterCase::kTaxpayerIdNr, code}});
        QVERIFY(result.problem.text().contains(QStringLiteral("erneut an")));
        QCOMPARE(vnTolmCloudUtils::getAbrufstatus(), int(vnAbrufStatus::NotSetUp));
    }

    // The dialog takes the user from "Anmelden" to "Freischalten" to the
    // active service.
    void dialogRunsTheSetUp()
    {
        ElsterCase::make(false);
        QVERIFY(manager()->createAccount(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        KvoServices::ScriptedUserInteraction script;
        QStringList pages;
        script.answerDialog([&](QDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("register"))->click();
            pages << dialog.findChild<QLabel*>(QStringLiteral("intro"))->text();
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("code-") + ElsterCase::kTaxpayerIdNr);
            field->setText(QStringLiteral("falsch"));
            dialog.findChild<QPushButton*>(QStringLiteral("unlock"))->click();
            dialog.findChild<QLineEdit*>(QStringLiteral("code-") + ElsterCase::kTaxpayerIdNr)
                ->setText(codeOf(TaxOfficeFolder(), ElsterCase::kTaxpayerIdNr));
            dialog.findChild<QPushButton*>(QStringLiteral("unlock"))->click();
            pages << dialog.findChild<QLabel*>(QStringLiteral("intro"))->text();
            return int(QDialog::Rejected);
        });
        QCOMPARE(kvoAstEinrichtungDialog::exec(nullptr, false), 1);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.at(0).contains(QStringLiteral("Freischaltcode")));
        QVERIFY(pages.at(1).contains(QStringLiteral("ist eingerichtet")));
        QStringList texts;
        for (const KvoServices::TranscriptEntry& entry : script.transcript())
            texts << entry.text;
        // The boxes the dialog showed, then the dialog itself.
        QCOMPARE(texts.size(), 4);
        QVERIFY(texts.at(0).contains(QStringLiteral("Anmeldung ist beim Finanzamt eingegangen")));
        QVERIFY(texts.at(1).contains(QStringLiteral("stimmt nicht")));
        QVERIFY(texts.at(2).contains(QStringLiteral("ist eingerichtet")));
    }

    // 1307: with the service the count of new receipts; without it the set-up.
    void newReceiptsFromTheServer()
    {
        ElsterCase::make(false);
        QVERIFY(manager()->createAccount(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        KvoServices::ScriptedUserInteraction script;
        script.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
        kvoBelegabrufAssistent::checkNewBelegeFromServer(nullptr);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Dialog);
        QCOMPARE(script.last().text, QStringLiteral("kvoAstEinrichtungDialog"));

        QVERIFY(vnTolmCloudUtils::saveAbrufStatus(QStringLiteral("K"), manager()->accountId(), vnAbrufStatus::Active, {}));
        kvoBelegabrufAssistent::checkNewBelegeFromServer(nullptr);
        QVERIFY(script.last().text.contains(QStringLiteral("keine neuen Belege")));
        QString out;
        for (const QString& id : {QStringLiteral("A-1"), QStringLiteral("A-2")})
            QCOMPARE(tool({QStringLiteral("receipt"), QStringLiteral("--id"), id, QStringLiteral("--idnr"),
                           ElsterCase::kTaxpayerIdNr, QStringLiteral("--kind"), QStringLiteral("Lohnsteuerbescheinigung"),
                           ElsterCase::kWage + QStringLiteral("=100")},
                          &out),
                     0);
        script.answerChoice(int(KVO::DialogButton::No));
        kvoBelegabrufAssistent::checkNewBelegeFromServer(nullptr);
        QVERIFY(script.last().text.contains(QStringLiteral("liegen 2 neue Belege")));
    }

    // The manual set-up lists the persons with their numbers, or why a
    // number cannot be matched.
    void manualSetUpListsThePersons()
    {
        Steuer* steuer = ElsterCase::make(true);
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_IdentifikationsnummerString"), DatenTyp(QString()));
        VastEinrichtung dialog(nullptr);
        const QList<RetrievalPerson>& persons = dialog.model()->persons();
        QCOMPARE(persons.size(), 2);
        QCOMPARE(dialog.model()->index(0, RetrievalPersonModel::IdNrColumn).data().toString(), ElsterCase::kTaxpayerIdNr);
        QVERIFY(persons.at(0).canBeMatched());
        QCOMPARE(dialog.model()->index(1, RetrievalPersonModel::StateColumn).data().toString(),
                 QStringLiteral("Keine Identifikationsnummer eingetragen."));
    }
};

FENU_TEST_MAIN(RetrievalServiceTest)
#include "tst_retrievalservice.moc"
