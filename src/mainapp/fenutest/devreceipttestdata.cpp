/*
 * Deletes, exports and lists the pre-filled receipts kept in the active case's Prt and writes
 * sample receipts, by menu code. Each method that works on the case looks it up itself and treats
 * a missing one as an empty list or a reason to stop. The export goes through the retrievals and
 * their receipts, writes the receipts into a subfolder and gathers a rights request for their tax
 * ids on the way, which ends up in one XML file beside that folder. The deletions put an empty
 * list in place of the old one and mark the case for saving.
 */
#include "mainapp/fenutest/devreceipttestdata.h"

#include "mainapp/fenu.h"

#include "base/files/userfile.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "elster/history/kvovastdaten.h"
#include "elster/history/prt.h"
#include "elster/retrieval/kvobelegabrufassistent.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

using KvoServices::MessageText;

namespace {

const int errorStyle = 0x2000;
const int yesNoStyle = 0x2004;
const QString attention = QStringLiteral("Achtung");
const QString failure = QStringLiteral("Fehler");

bool askYes(QWidget* parent, const MessageText& text)
{
    return vnError(parent, text, false, attention, yesNoStyle).isYes();
}

void tell(QWidget* parent, const MessageText& text, const QString& title)
{
    vnError(parent, text, false, title, errorStyle);
}

Steuer* activeSteuer()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

} // namespace

DevReceiptTestData::DevReceiptTestData(vnFhoMainWindow& window) : m_window(window) {}

bool DevReceiptTestData::handles(int code)
{
    // The list must match the cases of run: a code named only here would be accepted and then do
    // nothing.
    switch (code) {
    case 89: case 90: case 91: case 106: case 132: case 133:
        return true;
    default:
        return false;
    }
}

void DevReceiptTestData::run(int code)
{
    switch (code) {
    case 89:
        deleteThisYear();
        break;
    case 133:
        deleteLastYear();
        break;
    case 90:
        exportReceipts();
        break;
    case 91:
        writeTemplates();
        break;
    case 106:
    case 132:
        showLastYear(code == 106);
        break;
    default:
        break;
    }
}

void DevReceiptTestData::deleteThisYear()
{
    Steuer* steuer = activeSteuer();
    // A missing case counts as 0, so steuer is not null once the test below is passed. The number
    // is taken before the list is emptied, because the closing message needs it.
    const int count = steuer ? steuer->Prt()->getVastDatenList().size() : 0;
    if (count == 0 || !askYes(&m_window, MessageText("Sollen jetzt wirklich alle Belege gelöscht werden?"))) {
        Hinweis(&m_window, MessageText("Keine Daten zum Löschen vorhanden"));
        return;
    }
    steuer->Prt()->setVastDatenList({});
    steuer->SetSichernNoetig();
    Hinweis(&m_window, MessageText("Es wurden %1 Beleg(e) gelöscht.").arg(QString::number(count)));
}

void DevReceiptTestData::deleteLastYear()
{
    Steuer* steuer = activeSteuer();
    if (!steuer || !askYes(&m_window, MessageText("Sollen jetzt wirklich alle Belege des Vorjahres gelöscht werden?")))
        return;
    // Last year's receipts are a list of their own, so this year's stay as they are.
    steuer->Prt()->setVastDatenVorjahrList({});
    steuer->SetSichernNoetig();
}

// Each call makes a new request id and takes the current time, so two requests for one tax id
// still differ. The request is written as already approved ("genehmigt") and with an end date of
// 9999-12-31, so it does not run out in practice. The tax id is escaped because a less-than sign
// or an ampersand in it would break the XML.
QString DevReceiptTestData::rightsRequest(const QString& idnr)
{
    return QStringLiteral("\n<Antrag xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:type=\"DatenabruferAntragCType\">")
           + QStringLiteral("<AntragsID>%1</AntragsID>").arg(QUuid::createUuid().toString())
           + QStringLiteral("<AntragsDatum>%1</AntragsDatum>")
                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz")))
           + QStringLiteral("<GueltigBis>9999-12-31</GueltigBis><AntragsStatus>genehmigt</AntragsStatus>"
                            "<Recht>AbrufEBelege</Recht>")
           + QStringLiteral("<DateninhaberIdNr>%1</DateninhaberIdNr>").arg(idnr.toHtmlEscaped())
           + QStringLiteral("</Antrag>\n");
}

void DevReceiptTestData::exportReceipts()
{
    // The case file's folder is where the folder dialog starts, so a case without a file name ends
    // here.
    const QString caseFile = m_window.getFName(0);
    if (caseFile.isEmpty()) {
        tell(&m_window, MessageText("Bitte zunächst eine Datei öffnen."), attention);
        return;
    }
    Steuer* steuer = activeSteuer();
    const QList<kvoVaStDaten> retrievals = steuer ? steuer->Prt()->getVastDatenList() : QList<kvoVaStDaten>();
    if (retrievals.isEmpty()) {
        tell(&m_window, MessageText("Es wurden keine Belegdaten in der aktuellen Datei gefunden."), attention);
        return;
    }
    const QString chosen = vnFileDialog::getExistingDirectory(&m_window, QStringLiteral("Verzeichnis auswählen"),
                                                              QFileInfo(caseFile).absolutePath());
    // An empty path, or one that is not a folder, ends the export quietly before anything is
    // created.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    const QString shownFolder = QDir::toNativeSeparators(chosen);
    const QDir folder(chosen);
    const QString receiptFolder = folder.filePath(QStringLiteral("belege"));
    // mkdir fails for a folder that exists, so a "belege" folder from an earlier export is looked
    // for first and used again.
    if (!QFileInfo(receiptFolder).isDir() && !folder.mkdir(QStringLiteral("belege"))) {
        tell(&m_window,
             MessageText("Das Unterverzeichnis belege konnte nicht erzeugt werden. Bitte Zugriffrechte prüfen.\n\n"
                         "Verzeichnis: %1").arg(shownFolder),
             failure);
        return;
    }
    QString rights = QStringLiteral("<SpezRechtListe version=\"%1\">").arg(2);
    int handled = 0;
    int exported = 0;
    for (const kvoVaStDaten& retrieval : retrievals) {
        // The list starts empty for each retrieval, so a tax id gets one request per retrieval:
        // two retrievals with three receipts each for the same id give two requests, not six.
        QStringList granted;
        for (const kvoVaStBeleg& beleg : retrieval.getBelegeList()) {
            ++handled;
            // A receipt that could not be written is counted as handled but asks for no right; its
            // tax id gets one only through another receipt that was exported.
            if (!beleg.exportDataToXMLFile(receiptFolder))
                continue;
            ++exported;
            if (!granted.contains(beleg.getSteuerIdNr())) {
                rights += rightsRequest(beleg.getSteuerIdNr());
                granted.append(beleg.getSteuerIdNr());
            }
        }
    }
    rights += QStringLiteral("</SpezRechtListe>");
    // Without an exported receipt no rights list is written, and one from an earlier export stays
    // as it is.
    if (exported > 0) {
        const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("rechteliste.xml")));
        // Both the answer of the write and the presence of the file are tested. A failure ends the
        // method here, so the summary below does not appear, while the receipts already written
        // stay in the folder.
        if (!KvoPlatformApi::UserFile::write(path, rights.toUtf8()) || !QFileInfo::exists(path)) {
            tell(&m_window,
                 MessageText("Es wurden Belege erzeugt, die Rechteliste konnte allerdings nicht erstellt werden. "
                             "Bitte Zugriffrechte prüfen.\n\nRechteliste: %1").arg(path),
                 failure);
            return;
        }
    }
    // The two counters choose the message: 5 of 5 is a success, 0 of 5 a failure, and 3 of 5 a
    // warning with both numbers.
    if (exported == handled)
        Hinweis(&m_window, MessageText("Es wurden %1 Beleg(e) erfolgreich exportiert.\n\nVerzeichnis: %2")
                               .arg(QString::number(exported))
                               .arg(shownFolder));
    else if (exported == 0)
        tell(&m_window,
             MessageText("Es konnte kein Beleg exportiert werden. Bitte Zugriffrechte prüfen.\n\nVerzeichnis: %1")
                 .arg(shownFolder),
             failure);
    else
        tell(&m_window,
             MessageText("Es wurde(n) nur %1 von %2 Beleg-Vorlagen erstellt.\n\nVerzeichnis: %3")
                 .arg(QString::number(exported))
                 .arg(QString::number(handled))
                 .arg(shownFolder),
             attention);
}

void DevReceiptTestData::writeTemplates()
{
    const QString chosen = vnFileDialog::getExistingDirectory(&m_window, QStringLiteral("Verzeichnis auswählen"));
    if (chosen.isEmpty())
        return;
    // One receipt object serves all kinds, so the kind has to be set before each sample is
    // written.
    kvoVaStBeleg beleg;
    int written = 0;
    for (const QString& kind : kvoVaStBeleg::sampleKinds()) {
        beleg.setBelegart(kind);
        if (beleg.createXMLSample(chosen))
            ++written;
    }
    // The total comes from the same list the loop went through, so written can reach it but not
    // exceed it. With four kinds, 4 is a success, 1 to 3 a warning and 0 a failure.
    const int all = kvoVaStBeleg::sampleKinds().size();
    if (written == all)
        Hinweis(&m_window, MessageText("%1 Beleg-Vorlagen wurden erfolgreich erstellt.").arg(QString::number(all)));
    else if (written > 0)
        tell(&m_window,
             MessageText("Es wurde(n) nur %1 von %2 Beleg-Vorlagen erstellt.")
                 .arg(QString::number(written))
                 .arg(QString::number(all)),
             attention);
    else
        tell(&m_window, MessageText("Es wurde keine Beleg-Vorlagen erzeugt. Bitte Zugriffrechte prüfen."), failure);
}

void DevReceiptTestData::showLastYear(bool withHashes)
{
    Steuer* steuer = activeSteuer();
    // Without a case the list is empty, and the window is still called with it.
    const QList<kvoVaStDaten> retrievals = steuer ? steuer->Prt()->getVastDatenVorjahrList() : QList<kvoVaStDaten>();
    QStringList hashes;
    // The hashes are gathered in the order of the retrievals and of the receipts within them, one
    // for each receipt. Without hashes an empty list is passed on.
    if (withHashes) {
        for (const kvoVaStDaten& retrieval : retrievals) {
            for (const kvoVaStBeleg& beleg : retrieval.getBelegeList())
                hashes.append(beleg.getHashwert());
        }
    }
    kvoBelegabrufAssistent::showAllBelege(&m_window, retrievals, hashes);
}
