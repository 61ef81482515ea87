// A base document of letters: the placeholder's paragraph, found across
// runs, becomes the letter's paragraphs; a broken or hostile file is refused.
#include "fenutest.h"

#include "office/docxbasedocument.h"
#include "office/docxpackage.h"
#include "office/vnmsoffice.h"

#include <QFile>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

const QByteArray kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

QByteArray documentXml(const QByteArray& body, const QByteArray& prefix = "w")
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"" + kWord
                     + "\"><w:body>" + body + "</w:body></w:document>";
    return xml.replace("w:", prefix + ":").replace("xmlns:w=", "xmlns:" + prefix + "=");
}

// Head, the placeholder split over two runs between text, foot.
// Line feeds between elements, as a word processor may write them.
const QByteArray kBody = "<w:p><w:r><w:t>Briefkopf</w:t></w:r></w:p>\n"
                         "<w:p>\n<w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Vor </w:t></w:r>"
                         "<w:r><w:rPr><w:b/></w:rPr><w:t>[Muster</w:t></w:r><w:r><w:t>BriefText]</w:t></w:r>"
                         "<w:r><w:t xml:space=\"preserve\"> nach</w:t></w:r></w:p>"
                         "\n<w:p><w:r><w:t>Fuß</w:t></w:r></w:p>\n<w:sectPr/>";

QString save(const QTemporaryDir& dir, const QString& name, const QList<QPair<QString, QByteArray>>& parts)
{
    DocxPackage package;
    for (const auto& part : parts)
        package.setPart(part.first, part.second);
    const QString path = dir.filePath(name);
    package.save(path, nullptr);
    return path;
}

QString baseDocument(const QTemporaryDir& dir, const QByteArray& xml)
{
    return save(dir, QStringLiteral("Briefbogen.docx"),
                {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                 {QStringLiteral("word/document.xml"), xml},
                 {QStringLiteral("word/styles.xml"), "<styles>unverändert</styles>"}});
}

} // namespace

class DocxBaseDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    // The letter's blocks replace the placeholder's paragraph in order,
    // bold kept, the paragraph's layout and surrounding text kept; a value
    // that looks like markup stays text; the rest of the package is as it
    // was. The same with another prefix for the document's namespace.
    void letterReplacesPlaceholder_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("prefix w") << QByteArray("w");
        QTest::newRow("prefix x") << QByteArray("x");
    }
    void letterReplacesPlaceholder()
    {
        QFETCH(QByteArray, prefix);
        QTemporaryDir dir;
        DocxBaseDocument base;
        QString error;
        QVERIFY2(base.read(baseDocument(dir, documentXml(kBody, prefix)), QStringLiteral("[MusterBriefText]"), &error),
                 qPrintable(error));
        QTextDocument letter;
        letter.setHtml(QStringLiteral("<p><b>Betreff</b></p><p>Wert: $VAL(set(x)) &lt;/w:t&gt;&lt;w:p&gt; ]]&gt; "
                                      "&lt;script&gt;</p>"));
        const QByteArray filled = base.filled(letter);
        const QString target = dir.filePath(QStringLiteral("Brief.docx"));
        QVERIFY(DocxPackage::saveZipped(filled, target, nullptr));

        const vnMSOfficePtr back = vnMSOffice::createInstance(nullptr, nullptr);
        QVERIFY(back->open(target, 0));
        if (prefix == "w")
            QCOMPARE(back->paragraphs(), (QStringList{"Briefkopf", "Vor Betreff",
                                                      "Wert: $VAL(set(x)) </w:t><w:p> ]]> <script> nach", "Fuß"}));
        DocxPackage package;
        QVERIFY(package.read(target, nullptr));
        QCOMPARE(package.part(QStringLiteral("word/styles.xml")), QByteArray("<styles>unverändert</styles>"));
        const QByteArray xml = package.part(QStringLiteral("word/document.xml"));
        QVERIFY(xml.contains(prefix + ":p><" + prefix + ":r><" + prefix + ":t>Briefkopf</"));
        QVERIFY(xml.contains("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Betreff</w:t></w:r>"));
        QVERIFY(xml.contains("&lt;/w:t&gt;&lt;w:p&gt; ]]&gt; &lt;script&gt;"));
        QCOMPARE(xml.count("<" + prefix + ":jc " + prefix + ":val=\"both\"/>"), 2);
        QVERIFY(!xml.contains("[Muster"));
    }

    // What is refused, with a reason: nothing else to read.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no placeholder") << documentXml("<w:p><w:r><w:t>Nur Text</w:t></w:r></w:p>") << "Platzhalter";
        QTest::newRow("placeholder outside a paragraph") << documentXml("<w:tbl>[MusterBriefText]</w:tbl>") << "Platzhalter";
        QTest::newRow("broken XML") << QByteArray("<w:document><w:p>[MusterBriefText]</w:document>") << "kein gültiges XML";
        QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e \"[MusterBriefText]\">]>"
                                                "<w:document xmlns:w=\"" + kWord + "\"><w:p><w:r><w:t>&e;</w:t></w:r></w:p></w:document>")
                                  << "Dokumenttyp";
        QTest::newRow("not UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><w:document/>") << "UTF-8";
        QTest::newRow("a byte that is no UTF-8") << documentXml(QByteArray(kBody).replace("Fu\xc3\x9f", "Fu\xdf")) << "UTF-8";
        QTest::newRow("a zero byte") << documentXml(QByteArray(kBody).replace("Briefkopf", QByteArray("Brief\0kopf", 10)))
                                     << "UTF-8";
        QTest::newRow("no text part") << QByteArray() << "keinen Text";
    }
    void refused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = content.isEmpty()
                                 ? save(dir, QStringLiteral("b.docx"), {{QStringLiteral("[Content_Types].xml"), "<Types/>"}})
                                 : baseDocument(dir, content);
        DocxBaseDocument base;
        QString error;
        QVERIFY(!base.read(path, QStringLiteral("[MusterBriefText]"), &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // A text of many pages beyond ASCII is read whole, a sign of two halves
    // (a surrogate pair) at every place, also where the check of its
    // encoding takes its next piece.
    void longTextBeyondAsciiIsRead()
    {
        const QByteArray signs = QByteArray("\xf0\x9f\x93\x84").repeated(40000);  // U+1F4C4, twice 40,000 halves
        for (const QByteArray& pad : {QByteArray(), QByteArray("x")}) {
            const QByteArray xml = documentXml("<w:p><w:r><w:t>" + pad + signs + "</w:t></w:r></w:p>" + kBody);
            QTemporaryDir dir;
            DocxBaseDocument base;
            QString error;
            QVERIFY2(base.read(baseDocument(dir, xml), QStringLiteral("[MusterBriefText]"), &error), qPrintable(error));
        }
    }

    // An archive whose entry names a reader could take for another part or a
    // place outside the package is refused with the name; its parts go into
    // no letter.
    void foreignEntryNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a second text part") << "word/document.xml" << "Teil doppelt: \"word/document.xml\"";
        QTest::newRow("the text part in capitals") << "WORD/Document.xml" << "Teil doppelt: \"WORD/Document.xml\"";
        QTest::newRow("up and out") << "../../escape.txt" << "unzulässigem Namen: \"../../escape.txt\"";
        QTest::newRow("up inside") << "word/../word/x.xml" << "unzulässigem Namen";
        QTest::newRow("absolute") << "/tmp/escape.txt" << "unzulässigem Namen: \"/tmp/escape.txt\"";
        QTest::newRow("backslash") << "word\\..\\x.xml" << "unzulässigem Namen";
        QTest::newRow("control character") << QStringLiteral("word/a\nb.xml") << "unzulässigem Namen: \"word/a\\x0ab.xml\"";
    }
    void foreignEntryNamesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Briefbogen.docx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QuaZip zip(&file);
        QVERIFY(zip.open(QuaZip::mdCreate));
        const QList<QPair<QString, QByteArray>> entries = {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                                           {QStringLiteral("word/document.xml"), documentXml(kBody)},
                                                           {name, documentXml("<w:p/>")}};
        for (const auto& entry : entries) {
            QuaZipFile part(&zip);
            QVERIFY(part.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)));
            part.write(entry.second);
            part.close();
        }
        zip.close();
        file.close();

        DocxBaseDocument base;
        QString error;
        QVERIFY(!base.read(file.fileName(), QStringLiteral("[MusterBriefText]"), &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // A file that is no archive, or beyond the caps packed or unpacked.
    void outsideTheCaps()
    {
        QTemporaryDir dir;
        QString error;
        DocxBaseDocument base;
        QFile text(dir.filePath(QStringLiteral("text.docx")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Kein Briefbogen, nur Text.");
        text.close();
        QVERIFY(!base.read(text.fileName(), QStringLiteral("[MusterBriefText]"), &error));
        QVERIFY2(error.contains(QStringLiteral("kein ZIP-Archiv")), qPrintable(error));

        QFile large(dir.filePath(QStringLiteral("gross.docx")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(33 << 20));
        large.close();
        QVERIFY(!base.read(large.fileName(), QStringLiteral("[MusterBriefText]"), &error));
        QVERIFY2(error.contains(QStringLiteral("zu groß")), qPrintable(error));

        const QString bomb = save(dir, QStringLiteral("bombe.docx"),
                                  {{QStringLiteral("word/document.xml"), documentXml(kBody)},
                                   {QStringLiteral("word/media/leer.bin"), QByteArray(65 << 20, '\0')}});
        QVERIFY(QFileInfo(bomb).size() < (1 << 20));
        QVERIFY(!base.read(bomb, QStringLiteral("[MusterBriefText]"), &error));
        QVERIFY2(error.contains(QStringLiteral("entpackt zu groß")), qPrintable(error));
    }
};

FENU_TEST_MAIN(DocxBaseDocumentTest)
#include "tst_docxbasedocument.moc"
