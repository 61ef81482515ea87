// The sample letters' base document and the letter for the word processor.
#include "casefixture.h"
#include "docxcheck.h"
#include "fenutest.h"

#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/letters/basedocx.h"
#include "gui/letters/helpmbriefe.h"
#include "gui/letters/letterdocx.h"
#include "gui/letters/letterhead.h"
#include "gui/links/runfile.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "office/docxpackage.h"
#include "office/vnmsoffice.h"
#include "widgets/dialog/dialogbutton.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace KvoServices;

namespace {

const QByteArray kDelivered =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
    "<w:p><w:r><w:t>Absender</w:t></w:r></w:p><w:p><w:r><w:t>[MusterBriefText]</w:t></w:r></w:p></w:body></w:document>";

QByteArray docx(const QByteArray& documentXml)
{
    DocxPackage package;
    package.setPart(QStringLiteral("[Content_Types].xml"), "<Types/>");
    package.setPart(QStringLiteral("word/document.xml"), documentXml);
    return package.zipped();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList paragraphs(const QString& path)
{
    const vnMSOfficePtr word = vnMSOffice::createInstance(nullptr, nullptr);
    return word->open(path, 0) ? word->paragraphs() : QStringList{QStringLiteral("nicht lesbar")};
}

} // namespace

class LettersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_install.isValid());
        QDir().mkpath(m_install.filePath(QStringLiteral("resources/zusatz")));
        writeAll(m_install.filePath(QStringLiteral("resources/zusatz/BriefbogenWeb.docx")), docx(kDelivered));
        qputenv("FENU_INSTALL_DIR", m_install.path().toLocal8Bit());
    }

    void cleanupTestCase() { qunsetenv("FENU_INSTALL_DIR"); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_templates = m_dir->filePath(QStringLiteral("Vorlagen"));
        m_letters = m_dir->filePath(QStringLiteral("Briefe"));
    }

    void cleanup() { setRunFileOpenerForTests(nullptr); }

    // Made when missing, never over the user's; restored with the user's
    // kept as a backup, a second backup of the same minute numbered.
    void baseDocumentMadeKeptAndRestored()
    {
        QString error;
        const QString base = KVO::BaseDocument::path(m_templates);
        QVERIFY(KVO::BaseDocument::create(m_templates, &error));
        QCOMPARE(readAll(base), readAll(KVO::BaseDocument::deliveredPath()));
        writeAll(base, "meiner");
        QVERIFY(KVO::BaseDocument::create(m_templates, &error));
        QCOMPARE(readAll(base), QByteArray("meiner"));

        QString backup;
        QVERIFY(KVO::BaseDocument::restore(m_templates, &backup, &error));
        QVERIFY2(QFileInfo(backup).fileName().startsWith(QStringLiteral("Briefbogen (Sicherung ")), qPrintable(backup));
        QCOMPARE(readAll(backup), QByteArray("meiner"));
        QCOMPARE(readAll(base), readAll(KVO::BaseDocument::deliveredPath()));
        QString second;
        QVERIFY(KVO::BaseDocument::restore(m_templates, &second, &error));
        QVERIFY(second != backup);
        QCOMPARE(readAll(backup), QByteArray("meiner"));
        QCOMPARE(QDir(m_templates).entryList(QDir::Files).size(), 3);
    }

    // The user's actions: the reset asks first; declined, nothing changes.
    void restoreAsksFirst()
    {
        QDir().mkpath(m_templates);
        writeAll(KVO::BaseDocument::path(m_templates), "meiner");
        ScriptedUserInteraction script;
        script.answerChoice(KVO::DialogButton::No);
        QVERIFY(!kvo_restoreBaseDocument(m_templates, nullptr));
        QCOMPARE(readAll(KVO::BaseDocument::path(m_templates)), QByteArray("meiner"));
        QCOMPARE(QDir(m_templates).entryList(QDir::Files).size(), 1);
        script.answerChoice(KVO::DialogButton::Yes);
        QVERIFY(kvo_restoreBaseDocument(m_templates, nullptr));
        QVERIFY(script.last().text.contains(QStringLiteral("Sicherung")));
        QCOMPARE(QDir(m_templates).entryList(QDir::Files).size(), 2);
    }

    // Editing makes the base document and hands its path to the opener.
    void editOpensTheBaseDocument()
    {
        QString opened;
        setRunFileOpenerForTests([&opened](const QString& path) {
            opened = path;
            return true;
        });
        ScriptedUserInteraction script;
        kvo_editBaseDocument(m_templates, nullptr);
        QCOMPARE(opened, QFileInfo(KVO::BaseDocument::path(m_templates)).absoluteFilePath());
        QCOMPARE(script.transcript().size(), 0);
    }

    // The letter in the base document, saved under its title and the date,
    // a taken name numbered, never over a file.
    void letterSaved()
    {
        QString path;
        QString error;
        const QString html = QStringLiteral("<p><b>Einspruch</b></p><p>Name: &lt;w:p&gt;]]&gt;</p>");
        QCOMPARE(KVO::LetterDocx::write(QStringLiteral("Einspruch"), html, {}, m_templates, m_letters, &path, &error),
                 KVO::LetterDocx::Outcome::Saved);
        const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Einspruch %1.docx").arg(date));
        QCOMPARE(paragraphs(path), (QStringList{"Absender", "Einspruch", "Name: <w:p>]]>"}));
        QString second;
        QCOMPARE(KVO::LetterDocx::write(QStringLiteral("Einspruch"), html, {}, m_templates, m_letters, &second, &error),
                 KVO::LetterDocx::Outcome::Saved);
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Einspruch %1 (2).docx").arg(date));
        QCOMPARE(QDir(m_letters).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A base document that cannot be used, or a folder that cannot be
    // written: a reason, and no letter file.
    void letterNotSaved_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QString>("blocked"); // the folder a file stands in place of
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        const int broken = int(KVO::LetterDocx::Outcome::BaseDocumentBroken);
        const int notSaved = int(KVO::LetterDocx::Outcome::NotSaved);
        QTest::newRow("text file") << QByteArray("Kein Briefbogen") << "" << broken << "kein ZIP-Archiv";
        QTest::newRow("no placeholder") << docx("<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                                                "wordprocessingml/2006/main\"><w:body><w:p/></w:body></w:document>")
                                        << "" << broken << "Platzhalter";
        QTest::newRow("letters folder is a file") << QByteArray() << "Briefe" << notSaved << "Briefe";
        QTest::newRow("templates folder is a file") << QByteArray() << "Vorlagen" << notSaved << "Vorlagen";
    }
    void letterNotSaved()
    {
        QFETCH(QByteArray, base);
        QFETCH(QString, blocked);
        QFETCH(QString, reason);
        if (!base.isEmpty()) {
            QDir().mkpath(m_templates);
            writeAll(KVO::BaseDocument::path(m_templates), base);
        }
        if (!blocked.isEmpty())
            writeAll(m_dir->filePath(blocked), "kein Ordner");
        QString path;
        QString error;
        const auto outcome = KVO::LetterDocx::write(QStringLiteral("Brief"), QStringLiteral("<p>x</p>"), {}, m_templates,
                                                    m_letters, &path, &error);
        QTEST(int(outcome), "outcome");
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(path.isEmpty());
        QCOMPARE(QDir(m_letters).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), blocked.isEmpty() ? 0 : 1);
        if (!base.isEmpty())
            QCOMPARE(readAll(KVO::BaseDocument::path(m_templates)), base);
    }

    // The letter for the word processor, on the delivered letterhead, opens
    // in one (read back by its library) as the preview shows it: the case's
    // sender, tax office, place and date where the letterhead has its
    // placeholders, a name with markup as written; a folder's letter leaves
    // those lines empty. Never a placeholder.
    void letterOpensAsItLooks_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<bool>("programLetter");
        QTest::addColumn<QStringList>("letterhead"); // sender, street, town, tax office, place and date
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        QTest::newRow("program letter") << "Lena" << true
                                        << QStringList{"Lena Berger", "Lindenstraße 12", "30159 Hannover",
                                                       "Hannover-Mitte", "Hannover, " + today};
        QTest::newRow("markup in the name") << "<b>Lena</b> & \"Co\"" << true
                                            << QStringList{"<b>Lena</b> & \"Co\" Berger", "Lindenstraße 12",
                                                           "30159 Hannover", "Hannover-Mitte", "Hannover, " + today};
        QTest::newRow("letter of a folder") << "Lena" << false << QStringList{"", "", "", "", ""};
    }
    void letterOpensAsItLooks()
    {
        QFETCH(QString, firstName);
        QFETCH(bool, programLetter);
        QFETCH(QStringList, letterhead);
        CaseFixture fixture;
        const QString person = QStringLiteral("Aa_[M]\\Aa0001_\\");
        fixture.set(person + "aa1_Vorname", DatenTyp(firstName));
        fixture.set(person + "aa1_Name", DatenTyp(QStringLiteral("Berger")));
        fixture.set(person + "aa1_Strasse", DatenTyp(QStringLiteral("Lindenstraße")));
        fixture.set(person + "aa1_Hausnummer", DatenTyp(QStringLiteral("12")));
        fixture.set(person + "aa1_Postleitzahl", DatenTyp(QStringLiteral("30159")));
        fixture.set(person + "aa1_Wohnort", DatenTyp(QStringLiteral("Hannover")));
        fixture.set(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Finanzamt.Beide"), DatenTyp(QStringLiteral("Hannover-Mitte")));
        QDir().mkpath(m_templates);
        QVERIFY(QFile::copy(QStringLiteral(FENU_DELIVERED_LETTERHEAD), KVO::BaseDocument::path(m_templates)));
        QString path;
        QString error;
        const QHash<QString, QString> fields = programLetter ? KVO::Letterhead::fields(QDate::currentDate())
                                                             : KVO::Letterhead::emptyFields();
        QCOMPARE(int(KVO::LetterDocx::write(QStringLiteral("Einspruch"), QStringLiteral("<p>Sehr geehrte Damen und Herren,</p>"),
                                            fields, m_templates, m_letters, &path, &error)),
                 int(KVO::LetterDocx::Outcome::Saved));
        FENU_READ_DOCX_BACK(letter, path);
        QCOMPARE(letter.paragraphs,
                 (QStringList{letterhead.at(0), letterhead.at(1), letterhead.at(2), QString(), "An das Finanzamt",
                              letterhead.at(3), letterhead.at(4), QString(), "Sehr geehrte Damen und Herren,"}));
        if (programLetter)
            QVERIFY2(KVO::Letterhead::html().contains(letterhead.at(0).toHtmlEscaped()), qPrintable(KVO::Letterhead::html()));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Antrag auf Änderung des Bescheids (§ 172 AO)"
                               << "Antrag auf Änderung des Bescheids (§ 172 AO) 01.02.2018.docx";
        QTest::newRow("separators") << "a/b\\c:d" << "a-b-c-d 01.02.2018.docx";
        QTest::newRow("hidden") << "..x" << "_..x 01.02.2018.docx";
    }
    void fileNames()
    {
        QFETCH(QString, title);
        QTEST(KVO::LetterDocx::fileName(title, QDate(2018, 2, 1)), "expected");
    }

    // The letter window saves the letter, hands it to the opener and names
    // the file; a damaged base document offers the reset and saves nothing;
    // the reset accepted there needs no second question.
    void letterWindow_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("reset");
        QTest::newRow("saved and opened") << false << false;
        QTest::newRow("damaged base document") << true << false;
        QTest::newRow("damaged base document reset") << true << true;
    }
    void letterWindow()
    {
        QFETCH(bool, damaged);
        QFETCH(bool, reset);
        if (damaged) {
            QDir().mkpath(m_templates);
            writeAll(KVO::BaseDocument::path(m_templates), "Text");
        }
        QString opened;
        setRunFileOpenerForTests([&opened](const QString& path) {
            opened = path;
            return false;
        });
        QString shown;
        ScriptedUserInteraction script;
        script.answerDialog([&shown](QDialog& dialog) {
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("In Textverarbeitung öffnen"))
                    button->click();
            }
            shown = dialog.findChild<QLabel*>(QStringLiteral("letterSaved"))->text();
            return int(QDialog::Rejected);
        });
        script.answerChoice(reset ? KVO::DialogButton::Yes : KVO::DialogButton::No);
        QVERIFY(musterbriefeActivated(1, 1, m_letters, m_templates, nullptr));
        const QStringList files = QDir(m_letters).entryList(QDir::Files);
        if (damaged) {
            QVERIFY(files.isEmpty());
            QVERIFY(opened.isEmpty());
            QString asked;
            for (const TranscriptEntry& entry : script.transcript()) {
                if (entry.text.contains(QStringLiteral("beschädigt")))
                    asked = entry.text;
            }
            QVERIFY2(asked.contains(QStringLiteral("Briefbogen.docx")), qPrintable(asked));
            int questions = 0;
            bool backupNamed = false;
            for (const TranscriptEntry& entry : script.transcript()) {
                questions += entry.kind == AskKind::Question ? 1 : 0;
                backupNamed = backupNamed || entry.text.contains(QStringLiteral("Sicherung"));
            }
            QCOMPARE(questions, 1);
            QCOMPARE(script.pendingAnswers(), 0);
            if (reset) {
                QCOMPARE(readAll(KVO::BaseDocument::path(m_templates)), readAll(KVO::BaseDocument::deliveredPath()));
                QCOMPARE(QDir(m_templates).entryList(QDir::Files).size(), 2);
                QVERIFY(backupNamed);
            } else {
                QCOMPARE(readAll(KVO::BaseDocument::path(m_templates)), QByteArray("Text"));
            }
        } else {
            QCOMPARE(files.size(), 1);
            QVERIFY(files.first().startsWith(QStringLiteral("Einspruch gegen den Einkommensteuerbescheid ")));
            QCOMPARE(opened, QDir(m_letters).absoluteFilePath(files.first()));
            QVERIFY2(shown.contains(QDir::toNativeSeparators(opened)), qPrintable(shown));
            QVERIFY(shown.contains(QStringLiteral("nicht geöffnet")));
            // The letter begins with the tax number; the base document holds the sender.
            const QStringList lines = paragraphs(opened);
            QCOMPARE(lines.value(0), QStringLiteral("Absender"));
            QVERIFY2(lines.value(1).startsWith(QStringLiteral("Steuernummer:")), qPrintable(lines.join(QLatin1Char('|'))));
        }
    }

    // The wage-tax reduction application has no income-tax notice: its
    // letters on the notice are not offered there, the applications are.
    void reductionApplicationLetters()
    {
        const auto kinds = [] {
            QList<int> kinds;
            for (const KVO::Musterbrief& letter : KVO::HelpMBriefe::programLetters())
                kinds.append(letter.kind);
            return kinds;
        };
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        QVERIFY(kinds().contains(KVO::HelpMBriefe::kNoticeKind));
        KVO::Project::setCurrentModi(PROGRAM_MODE::FREIBETRAG);
        QVERIFY(!kinds().contains(KVO::HelpMBriefe::kNoticeKind));
        QVERIFY(kinds().contains(2));
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    }

    // A folder's letters are files with plain names only.
    void folderLettersTakePlainNames()
    {
        QDir().mkpath(m_templates);
        for (const QString& name : {QStringLiteral("Mitglied.html"), QStringLiteral(".versteckt.html"),
                                    QStringLiteral("Zeile\nUmbruch.html"), QStringLiteral("a\\b.html")})
            writeAll(QDir(m_templates).filePath(name), "<p>x</p>");
        QStringList titles;
        for (const KVO::Musterbrief& letter : KVO::HelpMBriefe::folderLetters(m_templates, 30))
            titles.append(letter.title);
        QCOMPARE(titles, QStringList{QStringLiteral("Mitglied")});
    }

private:
    QTemporaryDir m_install;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_templates;
    QString m_letters;
};

FENU_TEST_MAIN(LettersTest)
#include "tst_letters.moc"
