/*
 * Checks the texts that CaptionRules::build makes for the title bar and the window title. A row
 * describes its situation as flag words separated by blanks; the test turns them into a fresh
 * CaptionInputs, builds the caption once and compares its three texts. No case or window is
 * opened, so the rows don't depend on each other.
 */
#include "fenutest.h"

#include "mainapp/fenucaption.h"

class CaptionTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with caption() by the "_data" suffix; the column names and types must
    // match the QFETCH lines there.
    void caption_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("titleBar");
        QTest::addColumn<QString>("programName");
        QTest::addColumn<QString>("windowTitle");
        // Equals strongTag, programName and the closing tag joined, so it must change with those
        // two inputs; the window title carries the name without markup, "Px".
        const QString strong = QStringLiteral("<strong style=\"s\">P<i>x</i></strong>");
        QTest::newRow("no case, HQ") << "hq" << " " << strong << " Px";
        // sampleName is set here too, yet without a file the short "Musterfall" is expected.
        QTest::newRow("sample case without file") << "hq sample" << "Musterfall - " << strong << "Musterfall - Px";
        QTest::newRow("local file") << "hq file" << "Fall - " << strong << "Fall - Px";
        QTest::newRow("sample case by its title") << "hq file sample" << "Musterfall: Ledig, Arbeitnehmerin - " << strong
                                                  << "Musterfall: Ledig, Arbeitnehmerin - Px";
        QTest::newRow("read-only and restored")
            << "hq file restored readonly" << "Fall (Wiederhergestellt) (Schreibgeschützt) - " << strong
            << "Fall (Wiederhergestellt) (Schreibgeschützt) - Px";
        QTest::newRow("developer full path") << "hq file tf4" << "(TF4) /daten/Fall.tolm2017 - " << strong
                                             << "(TF4) /daten/Fall.tolm2017 - Px";
        // The title bar takes markup, so the "<b>" in the case name must arrive escaped there, but
        // plain in the window title.
        QTest::newRow("cloud case regardless of the flag") << "hq cloud tf4" << "Meine &lt;b&gt;Erklärung - "
                                                           << strong << "Meine <b>Erklärung - Px";
        QTest::newRow("start centre of the start program") << "startprogram" << "Quenzarium " << strong
                                                           << "Quenzarium Px";
        QTest::newRow("NV with the planning mode") << "nv planning" << " (Änderungsmodus) " << strong
                                                   << " (Änderungsmodus) Px";
        QTest::newRow("HQ planning without a file shows no file part") << "hq planning" << " " << strong << " Px";
        // With a frame the separate program name is empty and the name moves into the text,
        // without the strong tag.
        QTest::newRow("with a frame the name joins the text") << "hq file framed" << "Fall - P<i>x</i>" << ""
                                                              << "Fall - Px";
        QTest::newRow("accounts of another year") << "hq file year" << "Fall (Buchungsjahr weicht ab) - " << strong
                                                  << "Fall (Buchungsjahr weicht ab) - Px";
    }

    void caption()
    {
        QFETCH(QString, setup);
        QFETCH(QString, titleBar);
        QFETCH(QString, programName);
        QFETCH(QString, windowTitle);
        // Compares whole words, in any order; a word not looked up below sets nothing.
        const QStringList flags = setup.split(QLatin1Char(' '));
        CaptionInputs in;
        in.editionHQ = flags.contains("hq");
        in.editionNV = flags.contains("nv");
        in.sampleCase = flags.contains("sample");
        if (in.sampleCase)
            in.sampleName = QStringLiteral("Musterfall: Ledig, Arbeitnehmerin");
        if (flags.contains("file"))
            in.fileName = QStringLiteral("/daten/Fall.tolm2017");
        // Replaces a path set by "file"; "12" differs from the cloud name, so a caption built from
        // the path would fail.
        if (flags.contains("cloud")) {
            in.fileName = QStringLiteral("/daten/cloud/12.tolm2017");
            in.cloudCase = true;
            in.cloudName = QStringLiteral("Meine <b>Erklärung.tolm2017");
        }
        in.restored = flags.contains("restored");
        in.readOnly = flags.contains("readonly");
        in.fullPaths = flags.contains("tf4");
        in.planning = flags.contains("planning");
        in.startCentreShown = flags.contains("startprogram");
        in.startProgramWithoutMode = flags.contains("startprogram");
        in.accountYearDiffers = flags.contains("year");
        // Inverted: rows are frameless unless they say "framed".
        in.frameless = !flags.contains("framed");
        in.programName = QStringLiteral("P<i>x</i>");
        in.strongTag = QStringLiteral("<strong style=\"s\">");
        const Caption caption = CaptionRules::build(in);
        QCOMPARE(caption.titleBarText, titleBar);
        QCOMPARE(caption.titleBarProgramName, programName);
        QCOMPARE(caption.windowTitle, windowTitle);
    }
};

FENU_TEST_MAIN(CaptionTest)
#include "tst_caption.moc"
