// The word processor the letters drive: a DOCX opened, a placeholder's
// paragraph replaced by a letter's paragraphs, saved and read back, also by
// a word processor's library.
#include "fenutest.h"

#include "docxcheck.h"
#include "office/docxpackage.h"
#include "office/docxwriter.h"
#include "office/vnmsoffice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const char* const kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
    "<w:p><w:r><w:t>Briefkopf</w:t></w:r></w:p>"
    "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Vor </w:t></w:r>"
    "<w:r><w:t>[MusterBriefText]</w:t></w:r><w:r><w:t xml:space=\"preserve\"> nach</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>Fuß</w:t></w:r></w:p></w:body></w:document>";

QString letterhead(const QTemporaryDir& dir)
{
    DocxPackage package;
    package.setPart(QStringLiteral("[Content_Types].xml"), "<Types/>");
    package.setPart(QStringLiteral("word/document.xml"), kDocument);
    const QString path = dir.filePath(QStringLiteral("Briefbogen.docx"));
    package.save(path, nullptr);
    return path;
}

} // namespace

class OfficeTest : public QObject
{
    Q_OBJECT

private slots:
    // The letter's paragraphs replace the placeholder's, the text around it
    // kept, bold and red runs marked; the other parts stay.
    void letterReplacesPlaceholder()
    {
        QTemporaryDir dir;
        const vnMSOfficePtr word = vnMSOffice::createInstance(nullptr, nullptr);
        QVERIFY(word->open(letterhead(dir), 0));
        QVERIFY(word->searchAndReplaceWithPar(QStringLiteral("[MusterBriefText]"),
                                              QStringLiteral("\\b Betreff\\b0\\par Sehr geehrte \\cf1 [Name]\\cf0 ,\n"
                                                             "\\par\\par Gruß \\{x\\} a\\\\b\\line Z\\u8364?"),
                                              QStringLiteral("["), QStringLiteral("]")));
        const QString target = dir.filePath(QStringLiteral("docx/7.docx"));
        QDir().mkpath(dir.filePath(QStringLiteral("docx")));
        QVERIFY(word->saveAs(target, 0));

        const vnMSOfficePtr back = vnMSOffice::createInstance(nullptr, nullptr);
        QVERIFY(back->open(target, 0));
        QCOMPARE(back->paragraphs(), (QStringList{"Briefkopf", "Vor Betreff", "Sehr geehrte [Name],", "",
                                                  "Gruß {x} a\\bZ€ nach", "Fuß"}));
        DocxPackage package;
        QVERIFY(package.read(target, nullptr));
        QCOMPARE(package.names(), (QStringList{"[Content_Types].xml", "word/document.xml"}));
        const QByteArray xml = package.part(QStringLiteral("word/document.xml"));
        QVERIFY(xml.contains("<w:b/>"));
        QVERIFY(xml.contains("<w:color w:val=\"FF0000\"/>"));
        QVERIFY(xml.contains("<w:br/>"));
        // Every new paragraph keeps the placeholder paragraph's layout.
        QCOMPARE(xml.count("<w:jc w:val=\"both\"/>"), 4);
    }

    // What the program writes as DOCX opens in a word processor (read back
    // by its library) with the text as written, markup in a text included,
    // and with parts unzip unpacks readable: the letter of the word
    // processor and a document of the DOCX writer (the objection letter's).
    void documentsReadBack()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("Briefbogen.docx"));
        QVERIFY(DocxPackage::saveZipped(minimalDocx(kDocument), base, nullptr));
        const vnMSOfficePtr word = vnMSOffice::createInstance(nullptr, nullptr);
        QVERIFY(word->open(base, 0));
        QVERIFY(word->searchAndReplaceWithPar(QStringLiteral("[MusterBriefText]"),
                                              QStringLiteral("Sehr geehrte <b>Damen</b> & \"Herren\","),
                                              QStringLiteral("["), QStringLiteral("]")));
        const QString letter = dir.filePath(QStringLiteral("7.docx"));
        QVERIFY(word->saveAs(letter, 0));
        FENU_READ_DOCX_BACK(letterRead, letter);
        QCOMPARE(letterRead.paragraphs,
                 (QStringList{"Briefkopf", "Vor Sehr geehrte <b>Damen</b> & \"Herren\", nach", "Fuß"}));

        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("Lena <b>Berger</b> & Co"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Einspruch gegen den Bescheid"));
        const QString written = dir.filePath(QStringLiteral("Einspruch.docx"));
        QString error;
        QVERIFY2(DocxWriter::write(document, written, DocxPageLayout(), &error), qPrintable(error));
        FENU_READ_DOCX_BACK(writerRead, written);
        QCOMPARE(writerRead.paragraphs, (QStringList{"Lena <b>Berger</b> & Co", "Einspruch gegen den Bescheid"}));
    }

    void failures()
    {
        QTemporaryDir dir;
        const QString notZip = dir.filePath(QStringLiteral("kein.docx"));
        QFile file(notZip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kein Archiv");
        file.close();
        const vnMSOfficePtr word = vnMSOffice::createInstance(nullptr, nullptr);
        QVERIFY(!word->open(notZip, 0));
        QVERIFY(!word->lastError().isEmpty());
        QVERIFY(!word->open(dir.filePath(QStringLiteral("fehlt.docx")), 0));
        QVERIFY(word->open(letterhead(dir), 0));
        QVERIFY(!word->searchAndReplaceWithPar(QStringLiteral("[Fehlt]"), QStringLiteral("x"), QString(), QString()));
        // A target whose folder is missing stays missing.
        QVERIFY(!word->saveAs(dir.filePath(QStringLiteral("fehlt/1.docx")), 0));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("fehlt/1.docx"))));
    }

    void sharedWordProcessor()
    {
        vnMSOffice* first = vn_getWordApplication(1);
        QVERIFY(first);
        QCOMPARE(vn_getWordApplication(1), first);
        QVERIFY(!vn_getWordApplication(-1));
        QVERIFY(!vn_getWordApplication(0));
    }
};

FENU_TEST_MAIN(OfficeTest)
#include "tst_office.moc"
