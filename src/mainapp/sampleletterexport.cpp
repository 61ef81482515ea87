/*
 * Exports the program's sample letters, documents and videos as a folder tree under docs beside
 * the executable: HTML pages, DOCX and PDF files, styles, scripts and two XML trees that index the
 * pages. run() creates the folders first, since every later stage writes into them, and then works
 * through the stages one after the other with the product database. Failures to write do not stop
 * the export; they are logged and added up in m_notWritten, which run() returns.
 */
#include "mainapp/sampleletterexport.h"

#include "base/dirs/devdirectories.h"
#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/parsestruct.h"
#include "gui/help/vnvideodata.h"
#include "gui/letters/letterpreviews.h"
#include "office/vnmsoffice.h"

#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <QVariant>
#include <QWidget>

namespace {

// The connection slot from which run() fetches the product database.
const int kProductSlot = 8;
const QString kLogPrefix = QStringLiteral("exportMBVD - ");
// This option is 1 while run() is exporting and 0 afterwards.
const QString kGenerating = QStringLiteral("GenerateMusterschreibenUndVideos");
// The life situation of the letters only the program's links open.
const int kLinkedLetters = 20000;
// Of the first videos' life situation only these are listed.
const int kFirstSteps = 100;
// Kept as text because writeVideoTree compares them with the id as a string.
const QStringList kFirstStepsVideos{QStringLiteral("101"), QStringLiteral("122"), QStringLiteral("123")};

// Logs the stage's start and, when it goes, its end.
class Stage
{
public:
    // Has to be held in a named variable: a temporary would log the end at once.
    explicit Stage(const QString& name) : m_name(name) { vn_logInfo(kLogPrefix + m_name + QStringLiteral(" start")); }
    ~Stage() { vn_logInfo(kLogPrefix + m_name + QStringLiteral(" finished")); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

private:
    QString m_name;
};

// The numbers mark the way through writeLetters and writeDocument. Steps 3 to 12 repeat for each
// letter, so the last number in the log shows how far a stopped export got.
void letterStep(int step)
{
    vn_logInfo(kLogPrefix + QStringLiteral("html-Seiten und docx-Dateien %1").arg(step));
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The fixed RTF blocks an inclusion names; null for another number.
QString fixedBlock(unsigned number)
{
    // With a default tax year of 2020, block 105 speaks of "[2020] vom [1.1.2021]". The brackets
    // mark what the user fills in and are coloured later by writeLetters.
    const int year = GlobalInst::defaultTaxYear;
    switch (number) {
    case 80: return QStringLiteral("\\b [Steuernummer]\\par\\b0\\b [Steuer-Identifikationsnummer]\\par\\b0\n");
    case 100: return QStringLiteral("\\par\\par Sehr geehrte Damen und Herren,\\par\n");
    case 105:
        return QStringLiteral("\\par gegen den Einkommensteuerbescheid und Bescheid über den Solidaritätszuschlag für "
                              "[%1] vom [1.1.%2] lege ich Einspruch ein.\\par\\par\n")
            .arg(year)
            .arg(year + 1);
    case 110: return QStringLiteral("\\par Mit freundlichen Grüßen\\par\\par\\par\\par\\cf1 Max Muster\\cf0\n");
    case 140:
        return QStringLiteral("\\par [Gleichzeitig beantrage ich die Aussetzung der Vollziehung des angefochtenen "
                              "Steuerbescheides in Höhe des strittigen Betrages.]\\par\n");
    case 160:
        return QStringLiteral("\\par [Zeitgleich beantrage ich Wiedereinsetzung in den vorigen Stand, weil ich schuldlos "
                              "verhindert war, den Einspruch fristgerecht einzulegen.\\par\\par Begründung:\\par\\par "
                              "z.B. Krankenhausaufenthalt, beruflich bedingte Abwesenheit, schwere Krankheit, etc.]\\par\n");
    // Null and not merely empty, because readMusterbriefText uses isNull() to decide whether to
    // look in the table.
    default: return QString();
    }
}

// A name of a file in one folder: no path, no folder of its own.
bool isBareFileName(const QString& name)
{
    // "a.pdf" passes; "", "..", "x/a.pdf" and "x\a.pdf" do not. Both kinds of slash are refused,
    // whatever the platform.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

// QDom nodes are handles to shared data, so appending to the parent passed by value changes the
// caller's document. The attributes are set one by one, and a name given twice would keep its last
// value.
QDomElement appendElement(QDomDocument& document, QDomNode parent, const QString& name,
                          const QList<QPair<QString, QString>>& attributes)
{
    QDomElement element = document.createElement(name);
    for (const auto& attribute : attributes)
        element.setAttribute(attribute.first, attribute.second);
    parent.appendChild(element);
    return element;
}

// The element of a life situation: its Thema of the table and the page
// reference, the prefix followed by its number.
QDomElement appendTheme(QDomDocument& document, QDomElement& root, QSqlDatabase* db, const QString& table,
                        const QString& pagePrefix, int situation)
{
    // Stays empty when the table has no row for the situation or the query fails; the element is
    // made all the same, so that its documents have a place.
    QString title;
    QSqlQuery query(*db);
    if (query.exec(QStringLiteral("SELECT Thema FROM ") + table + QStringLiteral(" WHERE ID=") + QString::number(situation))
        && query.next())
        title = query.value(0).toString();
    return appendElement(document, root, QStringLiteral("thema"),
                         {{QStringLiteral("titel"), title}, {QStringLiteral("pageref"), pagePrefix + QString::number(situation)}});
}

} // namespace

// Starts each letter with an empty set of ids, so that one letter's inclusions do not affect the
// next.
QString SampleLetterExport::readMusterbriefText(QSqlDatabase* db, unsigned id)
{
    QSet<unsigned> assembling;
    return readMusterbriefText(db, id, assembling);
}

// Builds the RTF text of a letter from its rows in the order of Nr and follows inclusions
// recursively. The set holds the ids on the current path, not all those seen: if 5 includes 7 and
// 7 includes 5, the inner 5 yields an empty text and a warning, while two inclusions of 7 side by
// side are both resolved.
QString SampleLetterExport::readMusterbriefText(QSqlDatabase* db, unsigned id, QSet<unsigned>& assembling)
{
    // These four ids give no text, neither as a letter nor as an inclusion. Without a database the
    // result is empty too.
    if (id == 1 || id == 10 || id == 50 || id == 70 || !db)
        return QString();
    if (assembling.contains(id)) {
        vn_logWarning(kLogPrefix + QStringLiteral("Musterbrief %1 schließt sich selbst ein").arg(id));
        return QString();
    }
    assembling.insert(id);
    QString text;
    QSqlQuery query(*db);
    if (query.exec(QStringLiteral("SELECT Condition, Brief FROM Musterbriefe WHERE (ID=%1) ORDER BY Nr").arg(id))) {
        while (query.next()) {
            // A row counts when its condition is empty or mentions abgabeMann, and does not begin
            // with #. So "abgabeMann=1" is taken, while "#abgabeMann" and any other condition are
            // skipped; the condition itself is not evaluated.
            const QString condition = query.value(0).toString();
            const QString block = query.value(1).toString();
            if (condition.startsWith(QLatin1Char('#'))
                || !(condition.isEmpty() || condition.contains(QLatin1String("abgabeMann"))))
                continue;
            // Only a block that starts with the mark is an inclusion; a mark further on stays in
            // the text. Plain blocks get a line feed, included ones none, since they bring their
            // own.
            if (!block.startsWith(QLatin1String("$INCLUDE("))) {
                text += block + QLatin1Char('\n');
                continue;
            }
            // "$INCLUDE(80)" becomes "80" and then 80. What is not a number becomes 0, for which
            // there is no fixed block, so the table is asked for ID 0.
            const unsigned included =
                QString(block).remove(QLatin1String("$INCLUDE(")).remove(QLatin1Char(')')).trimmed().toUInt();
            // A fixed block takes precedence over table rows with the same number.
            const QString fixed = fixedBlock(included);
            text += fixed.isNull() ? readMusterbriefText(db, included, assembling) : fixed;
        }
    }
    // Taken out again so that a later block of the same letter may include this id once more.
    assembling.remove(id);
    return text;
}

// Ends with a separator, so file names can be appended directly.
QString SampleLetterExport::folder()
{
    return native(KVO_ApplicationDirectories::getExecutableDir() + QStringLiteral("/docs/"));
}

// Without a database the export still runs: the styles are written and both trees consist of their
// root alone, while letters and documents are left out.
int SampleLetterExport::run()
{
    // The object can run more than once; each run counts from zero.
    m_notWritten = 0;
    // Set back after the last stage. A return added between the two calls would leave it at 1.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), kGenerating, OptionSection::Private);
    QSqlDatabase* db = GetGlobal()->GetDBConnect_Ptr(kProductSlot);
    if (!db)
        vn_logWarning(kLogPrefix + QStringLiteral("Produktdatenbank fehlt"));
    makeFolders();
    writeLetters(db);
    writeDocuments(db);
    writeStyles();
    writeLetterTree(db);
    writeVideoTree(db);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), kGenerating, OptionSection::Private);
    return m_notWritten;
}

void SampleLetterExport::makeFolders()
{
    const Stage stage(QStringLiteral("Verzeichnisse erstellen"));
    const QString base = KVO_ApplicationDirectories::getExecutableDir();
    // Filled by position, so the order has to match the fields of the structure. Each path ends
    // with a separator, on which the writing stages rely.
    m_folders = {folder(),      native(base + QStringLiteral("/docs/html/")),
                 native(base + QStringLiteral("/docs/pdf/")),  native(base + QStringLiteral("/docs/docx/")),
                 native(base + QStringLiteral("/docs/css/")),  native(base + QStringLiteral("/docs/script/"))};
    // mkdir creates a single level, so docs has to come before its subfolders. Its result is not
    // used: it is also false for a folder that already exists, and a folder that is really absent
    // shows up as failed writes.
    for (const QString& folder : {m_folders.docs, m_folders.html, m_folders.pdf, m_folders.docx, m_folders.css,
                                  m_folders.script})
        QDir().mkdir(folder);
}

// Makes an HTML page and a DOCX file for each row of MBriefe, both named after the id.
void SampleLetterExport::writeLetters(QSqlDatabase* db)
{
    QString letterhead;
    {
        const Stage stage(QStringLiteral("Basisvorlage kopieren"));
        // Only the path is built here; writeDocument opens the letterhead anew for each letter.
        letterhead = native(KVO_DevDirectories::getWDir() + QStringLiteral("/zusatz/BriefbogenWeb.docx"));
    }
    const Stage stage(QStringLiteral("html-Seiten und docx-Dateien fuer die eigenen Musterschreiben erzeugen kopieren"));
    // Values of the case go into the letter as RTF literals.
    parseStruct context(QString(), GetSteuerPtr(ProjektIndex::activeIndex()), nullptr, parseStruct::DecoRtf, QString());
    letterStep(1);
    // All ids are read before the loop, so that this query is done when readMusterbriefText runs
    // its own on the same connection. Without a database the list is empty and the loop does
    // nothing.
    QList<unsigned> ids;
    if (db) {
        QSqlQuery query(*db);
        if (query.exec(QStringLiteral("SELECT Id FROM MBriefe ")))
            while (query.next())
                ids.append(query.value(0).toUInt());
    }
    letterStep(2);
    int written = 0;
    for (const unsigned id : ids) {
        const QString page = getPreviewHtmlMusterbrief(int(id));
        letterStep(3);
        writeText(m_folders.html + QString::number(id) + QStringLiteral(".html"), page);
        letterStep(4);
        QString text = readMusterbriefText(db, id);
        letterStep(5);
        // Macros are replaced before the brackets are coloured, so brackets that come in with a
        // value are coloured as well.
        text = vn_replaceMacroText(text, &context);
        letterStep(6);
        // "[Datum]" becomes "\cf1 [Datum]\cf0 ". The blank after each control word ends it in RTF
        // and does not show in the letter.
        text.replace(QLatin1String("["), QLatin1String("\\cf1 [")).replace(QLatin1String("]"), QLatin1String("]\\cf0 "));
        letterStep(7);
        // Documents are counted here, since writeDocument only reports failure; the HTML page was
        // already counted by writeText. A letter that fails in both forms adds 2.
        if (writeDocument(letterhead, text, m_folders.docx + QString::number(id) + QStringLiteral(".docx")))
            ++written;
        else
            ++m_notWritten;
        letterStep(12);
    }
    letterStep(13);
    vn_logInfo(kLogPrefix + QStringLiteral("%1 von %2 Musterbriefen als docx").arg(written).arg(ids.size()));
    letterStep(14);
    // The letter stage ends with the parse context.
    letterStep(15);
}

// Returns false when the letterhead cannot be opened or the result cannot be saved. A missing
// placeholder is only logged, and the document is saved nevertheless.
bool SampleLetterExport::writeDocument(const QString& letterhead, const QString& text, const QString& target)
{
    // One word processor per letter, released when the letter is done.
    const vnMSOfficePtr word = vnMSOffice::createInstance(m_window, nullptr);
    letterStep(8);
    if (!word->open(letterhead, 0)) {
        vn_logWarning(kLogPrefix + QStringLiteral("Briefbogen %1: %2").arg(letterhead, word->lastError()));
        return false;
    }
    letterStep(9);
    if (!word->searchAndReplaceWithPar(QStringLiteral("[MusterBriefText]"), text, QStringLiteral("["), QStringLiteral("]")))
        vn_logWarning(kLogPrefix + QStringLiteral("Briefbogen ohne [MusterBriefText]: %1").arg(letterhead));
    letterStep(10);
    // The target is a name of its own, so the letterhead keeps its placeholder for the next
    // letter.
    const bool saved = word->saveAs(target, 0);
    if (!saved)
        vn_logWarning(kLogPrefix + QStringLiteral("%1 nicht geschrieben: %2").arg(target, word->lastError()));
    letterStep(11);
    return saved;
}

// Writes a preview page for each row of MBDokumente and copies the document itself to the pdf
// folder.
void SampleLetterExport::writeDocuments(QSqlDatabase* db)
{
    const Stage stage(QStringLiteral("html-Seiten fuer die PDF-Dateien erzeugen und PDF-Dateien kopieren"));
    if (!db)
        return;
    const QString source = native(KVO_ApplicationDirectories::getExecutableDir() + QStringLiteral("/dokumente/"));
    QSqlQuery query(*db);
    if (!query.exec(QStringLiteral("SELECT Dateiname FROM MBDokumente ")))
        return;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // The name becomes part of a source path and of two target paths, so it must not lead out
        // of these folders. A skipped name is logged but does not raise m_notWritten.
        if (!isBareFileName(name)) {
            vn_logWarning(kLogPrefix + QStringLiteral("Dokument übersprungen (kein Dateiname): %1").arg(name));
            continue;
        }
        // "Beispiel.pdf" gives the page Beispiel.html. writeLetterTree removes the same ending for
        // its references, so the two have to change together. The comparison is case-sensitive.
        writeText(QString(m_folders.html + name + QStringLiteral(".html")).remove(QLatin1String(".pdf")),
                  getPreviewHtmlDokument(name));
        copyFile(source + name, m_folders.pdf + name);
    }
}

// Takes the styles and scripts from the program's resource and writes each to the folder paired
// with it in the list.
void SampleLetterExport::writeStyles()
{
    const Stage stage(QStringLiteral("css- und Java-Script-Dateien rausschreiben"));
    // Values are decorated for HTML here, not for RTF as in the letters.
    parseStruct context(QString(), GetSteuerPtr(ProjektIndex::activeIndex()), nullptr, parseStruct::DecoHtml, QString());
    const QList<QPair<QString, QString>> files{
        {QStringLiteral("htmlhelp.css"), m_folders.css},      {QStringLiteral("fenuhtml_mbr.css"), m_folders.css},
        {QStringLiteral("fenuhtml_video.css"), m_folders.css}, {QStringLiteral("jquery-min.js"), m_folders.script},
        {QStringLiteral("fenuhtml_jscript.js"), m_folders.script}};
    for (const auto& file : files) {
        const QString text = QString::fromUtf8(vn_getfromRes(file.first, QString(), QStringLiteral("fstyle218.rsc")));
        // jquery-min.js is written as it was read; the other four have their macros replaced
        // first.
        writeText(file.second + file.first,
                  file.first == QLatin1String("jquery-min.js") ? text : vn_replaceMacroText(text, &context));
    }
}

// Writes mbtree.xml with three levels: life situation, kind of letter, document. The rows arrive
// sorted by these, and a new element begins whenever the number changes; without the sorting the
// same situation would appear several times.
void SampleLetterExport::writeLetterTree(QSqlDatabase* db)
{
    const Stage stage(QStringLiteral("Musterbrief-Baum erzeugen"));
    QDomDocument document(QStringLiteral("Musterbrief-Tree"));
    QDomElement root = document.createElement(QStringLiteral("mbTree"));
    document.appendChild(root);
    if (db) {
        // Titles of the kinds by their id. A kind that is not in the table gets an empty title.
        QMap<int, QString> kinds;
        QSqlQuery query(*db);
        if (query.exec(QStringLiteral("SELECT * FROM  MBArt ORDER by ID")))
            while (query.next())
                kinds.insert(query.value(QStringLiteral("ID")).toInt(), query.value(QStringLiteral("Art")).toString());
        // Joins letters and PDF documents into one list with the same columns. DokumentID is the
        // number of a letter or the file name of a document, which is why it is read as text
        // below. Situation 20000 is left out.
        const QString tree =
            QStringLiteral("SELECT Tree.Lebenssachverhalt, Tree.Art, Tree.RangLebenssachverhalt, Tree.Titel, "
                           "Tree.DokumentID, Tree.Teaser ")
            + QStringLiteral("  FROM (SELECT MBR.Lebenssachverhalt, MBR.Art, MBR.RangLebenssachverhalt, "
                             "MBR.Beschreibung AS Titel, MBR.Id AS DokumentID, MBR.Teaser AS Teaser  FROM MBriefe as "
                             "MBR UNION SELECT PDF.Lebenssachverhalt, PDF.Art, PDF.RangLebenssachverhalt, PDF.Titel, "
                             "PDF.Dateiname AS DokumentID, PDF.Teaser AS Teaser  FROM MBDokumente AS PDF)  AS Tree ")
            + QStringLiteral("  WHERE Lebenssachverhalt <> %1 ").arg(kLinkedLetters)
            + QStringLiteral(" ORDER BY Tree.Lebenssachverhalt, Tree.Art, Tree.RangLebenssachverhalt; ");
        // The start value 0 matches no group yet. Rows with situation 0 at the head of the list
        // therefore open no theme and are left out.
        int situation = 0;
        int kind = 0;
        QDomElement theme;
        QDomElement art;
        if (query.exec(tree)) {
            while (query.next()) {
                const int rowSituation = query.value(0).toInt();
                const int rowKind = query.value(1).toInt();
                if (rowSituation != situation) {
                    theme = appendTheme(document, root, db, QStringLiteral("MBLebenssachverhalt"),
                                        QStringLiteral("MBRTHEME_"), rowSituation);
                    situation = rowSituation;
                    // Makes the new situation start its own kind even if the number stays the
                    // same. For the rows (3,1), (3,1), (4,1) the third would otherwise end up
                    // under situation 3.
                    kind = 0;
                }
                if (!theme.isNull() && rowKind != kind) {
                    // Situation 3 and kind 1 give the reference MBRART_3_1.
                    art = appendElement(document, theme, QStringLiteral("art"),
                                        {{QStringLiteral("titel"), kinds.value(rowKind)},
                                         {QStringLiteral("pageref"),
                                          QStringLiteral("MBRART_%1_%2").arg(rowSituation).arg(rowKind)}});
                    kind = rowKind;
                }
                if (!art.isNull())
                    appendElement(document, art, QStringLiteral("dokument"),
                                  {{QStringLiteral("titel"), query.value(3).toString()},
                                   {QStringLiteral("pageref"), QStringLiteral("html/%1.html")
                                                                   .arg(query.value(4).toString().remove(
                                                                       QLatin1String(".pdf")))},
                                   {QStringLiteral("rang"), QString::number(query.value(2).toInt())}});
            }
        }
    }
    // Written in any case, so a tree from an earlier export does not remain when the database is
    // missing.
    writeText(m_folders.docs + QStringLiteral("mbtree.xml"), document.toString(1));
}

// Writes vdtree.xml and one page per video. It groups like writeLetterTree but has no level for
// the kind: the documents hang directly under the life situation, and the kind only affects their
// order.
void SampleLetterExport::writeVideoTree(QSqlDatabase* db)
{
    const Stage stage(QStringLiteral("Video-Baum und Html-Seiten erzeugen"));
    QDomDocument document(QStringLiteral("Video-Tree"));
    QDomElement root = document.createElement(QStringLiteral("vdTree"));
    document.appendChild(root);
    if (db) {
        QSqlQuery query(*db);
        // Only videos with a life situation, a file name and a nonzero HQ_STD are read.
        const QString videos = QStringLiteral("SELECT Tree.Lebenssachverhalt, Tree.Art, Tree.RangLebenssachverhalt, "
                                              "Tree.Titel, Tree.VideoID, Tree.Beschreibung, Tree.Dateiname ")
                               + QStringLiteral("  FROM Videos AS Tree ")
                               + QStringLiteral(" WHERE Tree.Lebenssachverhalt<>0 AND Tree.Dateiname<>\"\" AND "
                                                "Tree.HQ_STD<>0 ")
                               + QStringLiteral(" ORDER BY Tree.Lebenssachverhalt, Tree.Art, Tree.RangLebenssachverhalt; ");
        int situation = 0;
        QDomElement theme;
        if (query.exec(videos)) {
            while (query.next()) {
                const int rowSituation = query.value(0).toInt();
                const QString id = query.value(4).toString();
                if (rowSituation != situation) {
                    theme = appendTheme(document, root, db, QStringLiteral("VDLebenssachverhalt"),
                                        QStringLiteral("VIDEOTHEME_"), rowSituation);
                    situation = rowSituation;
                }
                // In situation 100 the video 122 is listed, while 130 would get neither an entry
                // nor a page. The other situations have no such limit.
                if (theme.isNull() || (rowSituation == kFirstSteps && !kFirstStepsVideos.contains(id)))
                    continue;
                appendElement(document, theme, QStringLiteral("dokument"),
                              {{QStringLiteral("titel"), query.value(3).toString()},
                               {QStringLiteral("pageref"), QStringLiteral("html/VIDEO_%1.html").arg(id)},
                               {QStringLiteral("videoid"), id},
                               {QStringLiteral("rang"), QString::number(query.value(2).toInt())}});
                // A video id goes into the file name only as a bare name.
                if (isBareFileName(id))
                    writeText(m_folders.html + QStringLiteral("VIDEO_%1.html").arg(id),
                              vnVideoData::getPreviewHtmlVideo(id, true));
                else
                    vn_logWarning(kLogPrefix + QStringLiteral("Video übersprungen (kein Dateiname): %1").arg(id));
            }
        }
    }
    writeText(m_folders.docs + QStringLiteral("vdtree.xml"), document.toString(1));
}

// Writes the text as UTF-8 and counts and logs a failure itself. The stages can therefore ignore
// the result, and a caller that also counted it would count the file twice.
bool SampleLetterExport::writeText(const QString& path, const QString& text)
{
    KvoPlatformApi::WriteError error;
    if (KvoPlatformApi::UserFile::write(path, text.toUtf8(), &error))
        return true;
    ++m_notWritten;
    vn_logWarning(kLogPrefix + QStringLiteral("%1 nicht geschrieben: %2")
                                   .arg(path, KvoPlatformApi::WholeFileWriter::describe(error)));
    return false;
}

// Replaces a copy of an earlier export whole, so that no stale document stays.
bool SampleLetterExport::copyFile(const QString& from, const QString& to)
{
    // Counts failures in the same way as writeText, so a document whose page and copy both fail
    // adds 2.
    KvoPlatformApi::WriteError error;
    if (KvoPlatformApi::UserFile::copy(from, to, &error))
        return true;
    ++m_notWritten;
    vn_logWarning(kLogPrefix + QStringLiteral("%1 nicht nach %2 kopiert: %3")
                                   .arg(from, to, KvoPlatformApi::WholeFileWriter::describe(error)));
    return false;
}
