// Areas of the main window: the announcement boxes, the client caption,
// the database viewer and the set-up of the notice record.
#include "casefixture.h"
#include "mvclientfixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "recordingwindow.h"

#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "elster/notices/bds003.h"
#include "gui/dialogs/vndatabaseviewdlg.h"
#include "gui/links/runfile.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/announcementboxes.h"
#include "mainapp/clientcaption.h"
#include "mainapp/databaseviewer.h"
#include "mainapp/noticerecordsetup.h"
#include "mainapp/sampleletterexport.h"
#include "mainapp/windowservices.h"
#include "office/docxpackage.h"
#include "office/vnmsoffice.h"
#include "gui/letters/letterpreviews.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include <functional>

using KvoServices::ScriptedUserInteraction;

namespace {

// A connector that is connected and names its client.
class ConnectedConnector : public vnPlhImport
{
public:
    bool isConnected() const override { return true; }
    // The text already carries markup, so a test can see that the caption passes it on unchanged,
    // without escaping or wrapping it.
    QString getMandantInfo(int) const override { return QStringLiteral("<p>Verbund</p>"); }
    // Records the call instead of acting on it, so a test can count what reached the connector.
    void signal_PLH_TAXPROGRAM_EXIT(int a, int b) override { exits.append({a, b}); }
    QList<QPair<int, int>> exits;
};

// An in-memory client database with one PersData row.
class ClientDatabase
{
public:
    // An in-memory SQLite database lives only as long as its connection, so the handle is kept in
    // m_db until the destructor. The connection name is fixed, which means two of these objects
    // must not exist at the same time.
    ClientDatabase()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE PersData (MandantNr INTEGER, aa1_Mandantennummer TEXT, "
                                          "VornameMG TEXT, NameMG TEXT, TelefonMG TEXT, SteuernummerMG TEXT)"));
        // MandantNr 7 is the key a test looks the row up by, while 'M-7' is the client number that
        // is shown. Key 8 has no row and serves as the miss.
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO PersData VALUES (7, 'M-7', 'Eva', 'Ernst', '0301', '11/22')"));
        m_db = db;
    }
    ~ClientDatabase()
    {
        // The order matters: close, drop the last handle, then remove. Qt warns and leaves queries
        // unusable if a connection is removed while a QSqlDatabase still refers to it.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }
    QSqlDatabase& db() { return m_db; }

private:
    static inline const QString kName = QStringLiteral("windowareas-clients");
    QSqlDatabase m_db;
};

// A product database with the sample-letter tables: letters 7 and 12, the
// blocks the letter text table reads, a document and a bad file name, videos
// of the first steps.
class ProductDatabase
{
public:
    // Writes the tables into a file through a connection of its own, then registers folder and
    // file name under number 8, where the code under test looks them up. The folder must exist and
    // must outlive this object.
    explicit ProductDatabase(const QString& folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("produkt.mdb"));
        {
            // The inner block ends the life of both the query and the handle before the connection
            // is removed below.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("windowareas-product"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery query(db);
            // The statements run in order, so the tables exist before their rows. Each
            // Musterbriefe row is one block of a letter: Id, number within the letter, text and
            // condition. Letters 44 and 45 include each other, 43 includes 42, and 12, 47 and 48
            // include 105, 10 and 80, numbers that have no rows here.
            const QStringList statements{
                "CREATE TABLE MBriefe(Id INTEGER PRIMARY KEY, Beschreibung TEXT, Art INTEGER, Lebenssachverhalt "
                "INTEGER, RangLebenssachverhalt INTEGER, Teaser TEXT)",
                "CREATE TABLE Musterbriefe(Id INTEGER, Nr INTEGER, Brief TEXT, Condition TEXT)",
                "CREATE TABLE MBArt(ID INTEGER, Art TEXT)",
                "CREATE TABLE MBLebenssachverhalt(ID INTEGER, Thema TEXT)",
                "CREATE TABLE MBDokumente(Dateiname TEXT, Lebenssachverhalt INTEGER, Art INTEGER, "
                "RangLebenssachverhalt INTEGER, Titel TEXT, Teaser TEXT)",
                "CREATE TABLE Videos(Lebenssachverhalt INTEGER, Art INTEGER, RangLebenssachverhalt INTEGER, Titel TEXT, "
                "VideoID TEXT, Beschreibung TEXT, Dateiname TEXT, HQ_STD INTEGER)",
                "CREATE TABLE VDLebenssachverhalt(ID INTEGER, Thema TEXT)",
                "INSERT INTO MBriefe VALUES (7, 'Brief <7>', 1, 10, 2, 'Sieben'), (12, 'Brief Zwölf', 2, 10, 1, '')",
                "INSERT INTO Musterbriefe VALUES (7, 1, '\\b Betreff\\b0\\par [Datum] Text sieben', ''), "
                "(7, 150, '<p>HTML</p>', '#html'), (12, 1, '$INCLUDE( 105 )', ''), (12, 2, 'Zwölf', 'abgabeMann'), "
                "(12, 3, 'nicht', 'abgabeFrau'), (1, 1, 'Eins', ''), (42, 1, 'Zweiundvierzig', ''), "
                "(43, 1, '$INCLUDE(42)', ''), (44, 1, 'A', ''), (44, 2, '$INCLUDE(45)', ''), (45, 1, 'B', ''), "
                "(45, 2, '$INCLUDE(44)', ''), (46, 1, 'nie', '#abgabeMann'), (47, 1, '$INCLUDE( 10 )', ''), "
                "(48, 1, '$INCLUDE(80)', '')",
                "INSERT INTO MBArt VALUES (1, 'Einsprüche'), (2, 'Anträge')",
                "INSERT INTO MBLebenssachverhalt VALUES (10, 'Bescheid'), (30, 'Post')",
                "INSERT INTO MBDokumente VALUES ('Anleitung.pdf', 30, 4, 1, 'Anleitung', 'Lesen'), "
                "('../x.pdf', 30, 4, 2, 'Fremd', '')",
                "INSERT INTO Videos VALUES (100, 0, 1, 'V122', '122', 'B', 'v122.mp4', 1), "
                "(100, 0, 2, 'V124', '124', 'B', 'v124.mp4', 1), (200, 0, 1, 'Leer', '130', 'B', '', 1)",
                "INSERT INTO VDLebenssachverhalt VALUES (100, 'Erste Schritte'), (200, 'Bescheid')"};
            for (const QString& statement : statements)
                query.exec(statement);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("windowareas-product"));
        GetGlobal()->SetDB_Dir(folder, 8);
        GetGlobal()->SetDB_Name(QStringLiteral("produkt.mdb"), 8);
    }
    ~ProductDatabase()
    {
        // Clears the name and lets go of the open connections, so the next test cannot reach this
        // file. Tests declare their temporary folder before this object, so this runs before the
        // folder is deleted.
        GetGlobal()->SetDB_Name(QString(), 8);
        GetGlobal()->releaseDBConnections();
    }
};

// The elements of an XML file with their attributes in name order, one a
// line, indented by depth.
QString outline(const QString& path)
{
    // Turns a file into plain text so that a whole tree can be compared in one step and a failure
    // shows the differing text. Element text is not included, just tags and attributes.
    QFile file(path);
    QDomDocument document;
    // A missing or malformed file yields a fixed word instead of an empty text, so the comparison
    // fails with a recognisable value.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QStringLiteral("unlesbar");
    QString text = document.doctype().name() + QLatin1Char('\n');
    // A std::function is used because the lambda calls itself by name. It captures by reference,
    // so it appends straight to text.
    std::function<void(const QDomElement&, int)> walk = [&](const QDomElement& element, int depth) {
        QStringList attributes;
        const QDomNamedNodeMap map = element.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes.append(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
        // The attribute map promises no order, so sorting is what makes the result the same on
        // every run.
        attributes.sort();
        // The blank after the tag name is written even without attributes, which is why expected
        // texts contain "mbTree " with a trailing blank. The root has depth 0 and therefore no
        // indentation.
        text += QString(depth, QLatin1Char(' ')) + element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' '))
                + QLatin1Char('\n');
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            walk(child, depth + 1);
    };
    walk(document.documentElement(), 0);
    return text;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, with init() before and cleanup() after every row.
class WindowAreasTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }
    // Runs after a failed check too, so it is the place to take back globals that point at locals
    // of a test: the opener lambda and the connector. Left in place, they would refer to destroyed
    // objects in the next test.
    void cleanup()
    {
        setRunFileOpenerForTests(nullptr);
        vnPlhImport::setInstance(nullptr);
    }

    // The button opens the service's address; closing the box, an empty
    // address or one runFile refuses opens nothing, the latter two with a
    // hint.
    void announcementBoxes_data()
    {
        QTest::addColumn<bool>("banking");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<bool>("openerAgrees");
        QTest::addColumn<QString>("opened");
        // Counts the entries in the script's transcript: 1 for the box alone, 2 when a hint
        // follows it.
        QTest::addColumn<int>("questions");
        QTest::newRow("banking, closed") << true << false << true << QString() << 1;
        QTest::newRow("banking, clicked") << true << true << true << "kontolupe:einrichtung" << 1;
        // The address is expected even though the opener refuses, because the opener notes the
        // file before it gives its answer.
        QTest::newRow("banking, refused") << true << true << false << "kontolupe:einrichtung" << 2;
        QTest::newRow("account filing: no address") << false << true << true << QString() << 2;
        QTest::newRow("account filing, closed") << false << false << true << QString() << 1;
    }

    void announcementBoxes()
    {
        QFETCH(bool, banking);
        QFETCH(bool, clicked);
        QFETCH(bool, openerAgrees);
        QFETCH(QString, opened);
        QFETCH(int, questions);
        QString seen;
        // The lambda refers to seen and openerAgrees on this stack frame, so it is valid only
        // during this test; cleanup() removes it.
        setRunFileOpenerForTests([&](const QString& file) {
            seen = file;
            return openerAgrees;
        });
        // The script must exist before a box is shown, since it answers in place of the user.
        // Choice 0 stands for a click on the box's button, no answer for closing it.
        ScriptedUserInteraction script;
        if (clicked)
            script.answerChoice(0);
        else
            script.answerNothing();
        QWidget window;
        AnnouncementBoxes boxes(window);
        banking ? boxes.showBanking() : boxes.showAccountFiling();
        // If the opener was never called, seen is still empty and matches the rows that expect
        // QString().
        QCOMPARE(seen, opened);
        QCOMPARE(script.transcript().size(), questions);
    }

    // The texts as they stand, double blanks kept.
    void announcementTexts()
    {
        const AnnouncementBoxes::Texts filing = AnnouncementBoxes::accountFilingTexts();
        QVERIFY(filing.text.contains(QStringLiteral("papierlos abzugeben.  Senden Sie")));
        // The $TR and $SEMIBOLD_OFF marks are compared unexpanded: these functions return the raw
        // texts, and replacing the marks is not part of their work.
        QCOMPARE(filing.title, QStringLiteral("$TR(TOLMVERSAND) - Bald verfügbar!"));
        const AnnouncementBoxes::Texts banking = AnnouncementBoxes::bankingTexts();
        QVERIFY(banking.text.endsWith(QStringLiteral("zugeordnet werden können.  </p>")));
        QVERIFY(banking.buttonTitle.endsWith(QStringLiteral("$SEMIBOLD_OFF() jetzt kostenlos einrichten")));
    }

    void captionBlock_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<QString>("block");
        QTest::newRow("all") << "Eva Ernst" << "0301" << "11/22"
                             << "<p><b>Name:</b><br>Eva Ernst</p><p><b>Mandanten-Nr.:</b><br>M-7</p>"
                                "<p><b>Telefon-Nr.:</b><br>0301</p><p><b>Steuer-Nr.:</b><br>11/22</p>";
        // Telephone and tax number lose their whole paragraph when they hold "<leer>", while the
        // name keeps its heading even when empty.
        QTest::newRow("empty marks, empty name") << "" << "<leer>" << "<leer>"
                                                 << "<p><b>Name:</b><br></p><p><b>Mandanten-Nr.:</b><br>M-7</p>";
        // Angle brackets come out as entities and the $VAL expression stays literal, so a client's
        // name can neither add markup nor be evaluated. The empty telephone and tax number drop
        // their paragraphs just as "<leer>" does.
        QTest::newRow("markup shown as written") << "<b>$VAL(set(x))" << "" << ""
                                                 << "<p><b>Name:</b><br>&lt;b&gt;$VAL(set(x))</p>"
                                                    "<p><b>Mandanten-Nr.:</b><br>M-7</p>";
    }

    void captionBlock()
    {
        QFETCH(QString, name);
        QFETCH(QString, telephone);
        QFETCH(QString, taxNumber);
        QFETCH(QString, block);
        // The initialiser follows the member order of Fields: name, client number, telephone, tax
        // number. The client number is the same in all rows and is therefore not a column.
        QCOMPARE(ClientCaption::block({name, QStringLiteral("M-7"), telephone, taxNumber}), block);
    }

    // The case's values come first; the client's row fills what is empty,
    // and its client number always wins.
    void captionFromCaseAndClientRow()
    {
        CaseFixture fixture;
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp(QStringLiteral("Max")));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Muster")));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Telefon"), DatenTyp(QStringLiteral("0401")));
        // Deliberately different from the client row's M-7, to show which of the two wins. The tax
        // number is not set at all, so it has to come from the row.
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Mandantennummer"), DatenTyp(QStringLiteral("X-1")));
        ClientCaption::Fields fields = ClientCaption::fromCase(fixture.steuer());
        QCOMPARE(fields.name, QStringLiteral("Max Muster"));
        ClientDatabase clients;
        // Of the four fields, name and telephone were filled from the case and stay. The client
        // number changes from X-1 to M-7, and the empty tax number becomes 11/22.
        QVERIFY(ClientCaption::addClientRow(fields, clients.db(), 7));
        QCOMPARE(fields.name, QStringLiteral("Max Muster"));
        QCOMPARE(fields.telephone, QStringLiteral("0401"));
        QCOMPARE(fields.clientNumber, QStringLiteral("M-7"));
        QCOMPARE(fields.taxNumber, QStringLiteral("11/22"));
        ClientCaption::Fields none;
        // A key without a row gives false. The same empty fields are then filled from row 7, where
        // the name is put together from VornameMG and NameMG with a blank between them.
        QVERIFY(!ClientCaption::addClientRow(none, clients.db(), 8));
        QVERIFY(ClientCaption::addClientRow(none, clients.db(), 7));
        QCOMPARE(none.name, QStringLiteral("Eva Ernst"));
    }

    // The stand-in client-management program's own database has the
    // columns the caption reads: the client's name and telephone show.
    void captionFromTheStandInClientDatabase()
    {
        FenuTest::MvClientFixture clients;
        clients.setPersData({{QStringLiteral("VornameMG"), QStringLiteral("Lena")},
                             {QStringLiteral("NameMG"), QStringLiteral("Berger")},
                             {QStringLiteral("TelefonMG"), QStringLiteral("0511 4711")}});
        const QString connection = QStringLiteral("windowareas-standin");
        {
            // Opens the fixture's database file through a second, separate connection. The block
            // makes sure the handle is gone before the connection is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(clients.databasePath());
            QVERIFY(db.open());
            ClientCaption::Fields fields;
            QVERIFY(ClientCaption::addClientRow(fields, db, 1));
            QCOMPARE(fields.name, QStringLiteral("Lena Berger"));
            QCOMPARE(fields.telephone, QStringLiteral("0511 4711"));
            // This number is not set above; it comes with the fixture's own row for client 1.
            QCOMPARE(fields.clientNumber, QStringLiteral("10001"));
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // Outside client management: the connector's text, or nothing.
    void captionOutsideClientManagement()
    {
        // With no connector set the caption is empty. This check has to come before setInstance,
        // which changes the result for the rest of the test.
        QCOMPARE(ClientCaption::text(), QString());
        ConnectedConnector connector;
        vnPlhImport::setInstance(&connector);
        QCOMPARE(ClientCaption::text(), QStringLiteral("<p>Verbund</p>"));
    }

    void databasesByMode_data()
    {
        // The column type must be exactly the type QFETCH asks for, hence the explicit quint32
        // casts in the rows.
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("income tax") << quint32(PROGRAM_MODE::EST) << QStringList{"HORTLDB"};
        QTest::newRow("cash accounting") << quint32(PROGRAM_MODE::EUE) << QStringList{"HORTLDB", "KONTODB"};
        QTest::newRow("logbook") << quint32(PROGRAM_MODE::FAHRTENBUCH) << QStringList{"FAHRTENBUCHDB", "HORTLDB"};
    }

    void databasesByMode()
    {
        QFETCH(quint32, mode);
        QFETCH(QStringList, keys);
        KVO::Project::setCurrentModi(mode);
        // The comparison depends on order. The keys are expected alphabetically, so FAHRTENBUCHDB
        // stands before HORTLDB, although HORTLDB is offered in all three modes.
        QCOMPARE(DatabaseViewer::offeredDatabases().keys(), keys);
    }

    void cancelledChoiceOpensNothing()
    {
        ScriptedUserInteraction script;
        QStringList offered;
        // Runs when the selection dialog would wait for the user. It copies the offered entries
        // while the dialog still exists and then rejects it. The cast relies on the dialog being a
        // QInputDialog.
        script.answerDialog([&](QDialog& dialog) {
            offered = static_cast<QInputDialog&>(dialog).comboBoxItems();
            return int(QDialog::Rejected);
        });
        QVERIFY(!DatabaseViewer::open());
        QCOMPARE(offered, QStringList{QStringLiteral("HORTLDB")});
    }

    // The viewer lists the tables and never edits.
    void viewerIsReadOnly()
    {
        {
            // The viewer is given just a connection name, so the connection must be registered and
            // open before the viewer is built. The viewer is declared after db and so is destroyed
            // first, which frees its model before the connection is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("viewer-test"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE b (x INTEGER)"));
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE a (y TEXT)"));
            QSqlQuery(db).exec(QStringLiteral("INSERT INTO b VALUES (1), (2)"));
            vnDatabaseViewDlg viewer(QStringLiteral("viewer-test"));
            // Table a is selected at the start although b was created first, so the initial choice
            // does not follow the order of creation.
            QCOMPARE(viewer.currentTable(), QStringLiteral("a"));
            viewer.showTable(QStringLiteral("b"));
            QCOMPARE(viewer.model()->rowCount(), 2);
            // A name that is not a table must give an empty view. The check on table a afterwards
            // proves that the second statement inside the name was not executed.
            viewer.showTable(QStringLiteral("b; DROP TABLE a"));
            QCOMPARE(viewer.model()->rowCount(), 0);
            QVERIFY(db.tables().contains(QStringLiteral("a")));
            QCOMPARE(viewer.findChild<QTableView*>()->editTriggers(), QAbstractItemView::NoEditTriggers);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("viewer-test"));
    }

    // The record set-up's branches: who gets a record, and what survives.
    void noticeRecordSetUp_data()
    {
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<int>("returned");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("build");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("recordOwner");   // 0: no record afterwards
        // The value -1 marks rows without a record; it is never compared, because the loop skips
        // owners that have none.
        QTest::addColumn<int>("mode");
        QTest::newRow("no options, no record") << false << 0 << 0 << 0 << 0 << false << 0 << -1;
        // An existing record stays under owner 1 with mode 0 and keeps its begin text, even though
        // no options are passed.
        QTest::newRow("no options, record") << false << 0 << 0 << 0 << 0 << true << 1 << 0;
        QTest::newRow("manual build") << true << 0 << 0 << 1 << 1 << false << 1 << 0;
        QTest::newRow("returned, none, build: manual") << true << 1 << 0 << 1 << 1 << false << 1 << 0;
        // Differs from the row above in build alone: with a count of 0 and no build requested, no
        // record is made.
        QTest::newRow("returned, none, no build") << true << 1 << 0 << 1 << 0 << false << 0 << -1;
        // Owner 2 already has a record. It ends up with mode 2 and an empty begin text, while its
        // objection survives.
        QTest::newRow("returned three, spouse") << true << 1 << 3 << 2 << 0 << true << 2 << 2;
    }

    void noticeRecordSetUp()
    {
        QFETCH(bool, withOptions);
        QFETCH(int, returned);
        QFETCH(int, count);
        QFETCH(int, owner);
        QFETCH(int, build);
        QFETCH(bool, existing);
        QFETCH(int, recordOwner);
        QFETCH(int, mode);
        CaseFixture fixture;
        // Comes before the first GetDB call, because the records fetched below are cast to Bds003_
        // and the test depends on those casts succeeding.
        Bds003_::registerRecordClass();
        // Puts the earlier record where the row expects the result. Owner 0, used in the rows
        // without options, counts as owner 1 here.
        const int existingOwner = owner == 2 ? 2 : 1;
        const TBescheidEinspruch objection{QDateTime(QDate(2018, 5, 2), QTime(10, 0)), 1, {QStringLiteral("x")}};
        if (existing) {
            auto* old = dynamic_cast<Bds003_*>(fixture.steuer()->GetDB(Bds003_::path(existingOwner), true));
            QVERIFY(old);
            old->setEinsprueche({objection});
            // The begin text tells a kept record from one made anew: it is still there in the
            // first case and empty in the second.
            old->setBegin(QStringLiteral("alter Anfang"));
        }
        vnOptionsDict options(QStringLiteral("windowareas"));
        options.setDataNotPersistent(QStringLiteral("vnBescheidAgent_bescheidrueckuebermittlung"), DatenTyp(returned));
        options.setDataNotPersistent(QStringLiteral("vnBescheidAgent_countBescheide"), DatenTyp(count));
        options.setDataNotPersistent(QStringLiteral("vnBescheidAgent_BesitzerType"), DatenTyp(owner));
        options.setDataNotPersistent(QStringLiteral("build_bds3"), DatenTyp(build));
        // The mark of a reading by hand, each time it changes.
        QStringList manualMarks;
        // Reads the option after each change signal, so the list shows the values in the order
        // they were set. The connection is cut right after the run, since the lambda writes to a
        // local list.
        const QMetaObject::Connection marks = connect(vnOptionObserver::instance(), &vnOptionObserver::optionsDataChanged, this, [&] {
            manualMarks << vnOptionsGlobal::getOptionData(QStringLiteral("BescheidpruefungManuell"), OptionSection::Private).toQString();
        });
        // The result is 1 in all rows, including those that leave no record, so it says nothing
        // about whether a record was made.
        QCOMPARE(NoticeRecordSetUp::run(withOptions ? &options : nullptr), 1);
        disconnect(marks);
        // Set only around the reading by hand.
        QCOMPARE(manualMarks.join(QLatin1Char(',')), recordOwner != 0 && mode == 0 ? QStringLiteral("1,0") : QString());
        // Both owners are checked, so a record created under the wrong person fails as well. The
        // second argument of GetDB is false here, because the lookup must not create the record it
        // is looking for.
        for (int who : {1, 2}) {
            auto* record = dynamic_cast<Bds003_*>(
                fixture.steuer()->GetDB(Bds003_::path(who), false, true, false, false));
            QCOMPARE(record != nullptr, who == recordOwner);
            if (!record)
                continue;
            QCOMPARE(record->getModus(), mode);
            if (existing)
                QCOMPARE(record->getEinsprueche(), QList<TBescheidEinspruch>{objection});
            // Made anew from a notice sent back: only the objections remain.
            QCOMPARE(record->getBegin().isEmpty(), mode == 2 || !existing);
        }
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("BescheidpruefungManuell"), OptionSection::Private));
    }

    void letterText_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("text");
        // Letter 1 does have a block, 'Eins', in the table. The empty result therefore shows that
        // the number itself is excluded, not that data is missing.
        QTest::newRow("1 is empty") << 1u << QString();
        QTest::newRow("10 is empty") << 10u << QString();
        QTest::newRow("50 is empty") << 50u << QString();
        QTest::newRow("70 is empty") << 70u << QString();
        // The one block of letter 46 has the condition '#abgabeMann'. The leading '#' keeps it out
        // of the text, whereas the plain 'abgabeMann' of letter 12 lets its block through.
        QTest::newRow("'#' never used") << 46u << QString();
        // Block 1 includes 105, which has no rows, so the objection sentence cannot come from the
        // table. Block 2 applies to 'abgabeMann' and adds Zwölf; block 3 is for 'abgabeFrau' and
        // is dropped. Each part used ends with a line break.
        QTest::newRow("objection block, other owner skipped")
            << 12u
            << "\\par gegen den Einkommensteuerbescheid und Bescheid über den Solidaritätszuschlag für [2017] vom "
               "[1.1.2018] lege ich Einspruch ein.\\par\\par\nZwölf\n";
        // The included text brings one line break in total; the including block does not add a
        // second one.
        QTest::newRow("another letter") << 43u << "Zweiundvierzig\n";
        // An inclusion that yields nothing leaves no trace, not even an empty line.
        QTest::newRow("inclusion of 10") << 47u << QString();
        QTest::newRow("tax numbers") << 48u
                                     << "\\b [Steuernummer]\\par\\b0\\b [Steuer-Identifikationsnummer]\\par\\b0\n";
        // Letter 44 gives A and includes 45, which gives B and includes 44 again. That second
        // visit adds nothing, so the reading ends instead of recursing without limit.
        QTest::newRow("a cycle stops") << 44u << "A\nB\n";
    }

    void letterText()
    {
        QFETCH(uint, id);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // Declared after the folder, so the database is released before the folder is deleted. Its
        // constructor also registers number 8, which the call below asks for.
        ProductDatabase product(dir.path());
        QCOMPARE(SampleLetterExport::readMusterbriefText(GetGlobal()->GetDBConnect_Ptr(8), id), text);
    }

    // The export of a fixture: pages, documents, copies and both tables of
    // contents; a document name that is a path is skipped.
    void sampleLetterExport()
    {
        QTemporaryDir dir;
        // The export reads from and writes to this folder, while the product database lies one
        // level above it, in the temporary folder itself.
        const QString install = dir.filePath(QStringLiteral("install"));
        QDir().mkpath(install + QStringLiteral("/dokumente"));
        QDir().mkpath(install + QStringLiteral("/resources/zusatz"));
        QFile pdf(install + QStringLiteral("/dokumente/Anleitung.pdf"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
        pdf.close();
        // A minimal letterhead: one fixed paragraph and one holding the placeholder that the
        // export replaces with the letter's text.
        DocxPackage letterhead;
        letterhead.setPart(QStringLiteral("word/document.xml"),
                           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                           "<w:body><w:p><w:r><w:t>Kopf</w:t></w:r></w:p><w:p><w:r><w:t>[MusterBriefText]</w:t></w:r>"
                           "</w:p></w:body></w:document>");
        QVERIFY(letterhead.save(install + QStringLiteral("/resources/zusatz/BriefbogenWeb.docx"), nullptr));
        QFile jquery(dir.filePath(QStringLiteral("jquery.min.js")));
        QVERIFY(jquery.open(QIODevice::WriteOnly));
        jquery.write("/* jQuery $(x) */");
        jquery.close();
        kvo_jqueryPath() = jquery.fileName();
        // Must be set before the export runs, since it directs the export to the fixture folder.
        // It is unset straight after the run so that later tests do not see it.
        qputenv("FENU_INSTALL_DIR", install.toLocal8Bit());
        ProductDatabase product(dir.path());

        QWidget window;
        SampleLetterExport(&window).run();
        qunsetenv("FENU_INSTALL_DIR");

        const QDir docs(install + QStringLiteral("/docs"));
        for (const char* written : {"html/7.html", "html/12.html", "docx/7.docx", "docx/12.docx", "html/Anleitung.html",
                                    "pdf/Anleitung.pdf", "html/VIDEO_122.html", "css/htmlhelp.css",
                                    "css/fenuhtml_mbr.css", "css/fenuhtml_video.css", "script/fenuhtml_jscript.js"})
            QVERIFY2(QFile::exists(docs.filePath(QLatin1String(written))), written);
        // Video 124 shares theme and HQ_STD value with 122 and has a file name too, yet neither a
        // page nor an entry in the video tree is expected for it.
        QVERIFY(!QFile::exists(docs.filePath(QStringLiteral("html/VIDEO_124.html"))));
        // From the html and pdf folders, '../x' would lead to the docs folder itself, so that is
        // where a wrongly written file would show up.
        QVERIFY(!QFile::exists(docs.filePath(QStringLiteral("x.html"))));
        QVERIFY(!QFile::exists(docs.filePath(QStringLiteral("x.pdf"))));
        QFile script(docs.filePath(QStringLiteral("script/jquery-min.js")));
        QVERIFY(script.open(QIODevice::ReadOnly));
        // The copy gets a different file name but the same bytes. The $(x) in it shows that the
        // script is not run through the replacement of $ marks.
        QCOMPARE(script.readAll(), QByteArray("/* jQuery $(x) */"));
        QFile page(docs.filePath(QStringLiteral("html/7.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("Brief &lt;7&gt;"));

        const vnMSOfficePtr word = vnMSOffice::createInstance(nullptr, nullptr);
        QVERIFY(word->open(docs.filePath(QStringLiteral("docx/7.docx")), 0));
        // The placeholder paragraph became two, split at \par, and the formatting marks are gone.
        // The block with the condition '#html' does not appear in the document.
        QCOMPARE(word->paragraphs(), (QStringList{"Kopf", "Betreff", "[Datum] Text sieben"}));
        QVERIFY(word->open(docs.filePath(QStringLiteral("docx/12.docx")), 0));
        // Skips the letterhead's "Kopf" and takes the next two paragraphs. The first is empty
        // because the objection text begins with \par.
        QCOMPARE(word->paragraphs().mid(1, 2),
                 (QStringList{"", "gegen den Einkommensteuerbescheid und Bescheid über den Solidaritätszuschlag für "
                                  "[2017] vom [1.1.2018] lege ich Einspruch ein."}));

        // The letters are grouped by theme and then by kind: MBRART_10_2 is theme 10, kind 2.
        // Brief Zwölf has rank 1 but follows Brief <7>, because kind 1 comes first. Kind 4 has no
        // row in MBArt and so gets an empty title. The XML reader has already undone the escaping
        // in "Brief <7>".
        QCOMPARE(outline(docs.filePath(QStringLiteral("mbtree.xml"))),
                 QStringLiteral("Musterbrief-Tree\n"
                                "mbTree \n"
                                " thema pageref=MBRTHEME_10 titel=Bescheid\n"
                                "  art pageref=MBRART_10_1 titel=Einsprüche\n"
                                "   dokument pageref=html/7.html rang=2 titel=Brief <7>\n"
                                "  art pageref=MBRART_10_2 titel=Anträge\n"
                                "   dokument pageref=html/12.html rang=1 titel=Brief Zwölf\n"
                                " thema pageref=MBRTHEME_30 titel=Post\n"
                                "  art pageref=MBRART_30_4 titel=\n"
                                "   dokument pageref=html/Anleitung.html rang=1 titel=Anleitung\n"
                                "   dokument pageref=html/../x.html rang=2 titel=Fremd\n"));
        // Theme 200 is absent: its one video has an empty file name.
        QCOMPARE(outline(docs.filePath(QStringLiteral("vdtree.xml"))),
                 QStringLiteral("Video-Tree\n"
                                "vdTree \n"
                                " thema pageref=VIDEOTHEME_100 titel=Erste Schritte\n"
                                "  dokument pageref=html/VIDEO_122.html rang=1 titel=V122 videoid=122\n"));
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("GenerateMusterschreibenUndVideos"),
                                                OptionSection::Private));
    }

    // 1582: the takeover marks go on every record, other statuses stay.
    void takeoverMarksCleared()
    {
        CaseFixture fixture;
        DatenBase* person = fixture.steuer()->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), true);
        DatenBase* child = fixture.steuer()->GetDB(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}"), true);
        DatenBase* entered = fixture.steuer()->GetDB(QStringLiteral("Ad_[M]\\Ad0031_"), true);
        person->setEditingStatus(DatenBase::TakenOver, 0);
        child->setEditingStatus(DatenBase::TakenOver, 0);
        entered->setEditingStatus(DatenBase::Entered, 0);
        // Resets the need to save that the preparation above may have caused, so the last check
        // shows the effect of clearFlagAllChilds alone.
        fixture.steuer()->ClearSichernNoetig();
        FenuTest::RecordingWindow window;
        // A mask of 0 selects no mark, so nothing changes and the count is 0. The next call
        // returns 2, the person and the child; the entered record is not counted.
        QCOMPARE(WindowServices(window).clearFlagAllChilds(0, 0), 0);
        QCOMPARE(WindowServices(window).clearFlagAllChilds(WindowServices::kTakeoverMark, 0), 2);
        QVERIFY(!fixture.steuer()->hasDueData(false, false, true));
        QCOMPARE(entered->storedEditingStatus(), int(DatenBase::Entered));
        QVERIFY(fixture.steuer()->SichernNoetig() != 0);
    }

    void exitSignalGoesToTheConnector()
    {
        ConnectedConnector connector;
        vnPlhImport::setInstance(&connector);
        // The call goes through the registered instance, as the program would make it, and so has
        // to reach the override that records it.
        vnPlhImport::instance()->signal_PLH_TAXPROGRAM_EXIT(0, 0);
        QCOMPARE(connector.exits.size(), 1);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
FENU_TEST_MAIN(WindowAreasTest)
#include "tst_windowareas.moc"
