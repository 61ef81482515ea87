/*
 * Moves tax computations between XML files and the program. An import picks a file, reads it
 * within the size limit, parses it into a temporary TSteuer and shows that, with its partial
 * computations, in the variable-list dialog. An export takes the active case's computation,
 * renders it to text and only then asks for a file name. Failures in reading, parsing, rendering
 * or writing go through showError and end the action, while a cancelled file choice ends it
 * silently.
 */
#include "mainapp/fenutest/devcomputationxml.h"

#include "mainapp/fenu.h"
#include "mainapp/fenutest/computationroot.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "core/case/projektindex.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/varlisthtmldlg.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "gui/message/vnmessageex.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using KvoPlatformApi::UserFile;

namespace {

const int errorStyle = 0x2000;

void showError(QWidget* parent, const KvoServices::MessageText& text)
{
    vnError(parent, text, false, QStringLiteral("Fehler"), errorStyle);
}

// The estimator tester's folder inside the developer's "zusatz/zelk" when
// it is there, else that folder's path as it is.
QString importStartFolder()
{
    const QString path = KVO_DevDirectories::getFilenameInWDir(QStringLiteral("zusatz%1zelk").arg(QDir::separator()));
    // An empty path and one that is no folder both go back unchanged; only an existing folder is
    // searched for the tester's subfolder.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return path;
    const QDir folder(path);
    const QString tester = QStringLiteral("SteuerSchaetzerTester");
    return folder.exists(tester) ? QFileInfo(folder.filePath(tester)).absoluteFilePath() : path;
}

} // namespace

DevComputationXml::DevComputationXml(vnFhoMainWindow& window) : m_window(window) {}

bool DevComputationXml::handles(int code)
{
    // These codes have to match the cases of run, whose default does nothing.
    return code == 70 || code == 71 || code == 72;
}

void DevComputationXml::run(int code)
{
    switch (code) {
    case 70:
        import(1, QStringLiteral("SteuerSchätzer"));
        break;
    case 71:
        exportActive();
        break;
    case 72:
        import(0, QStringLiteral("Hortel-Steuer"));
        break;
    default:
        break;
    }
}

// The kind goes on to importXMLData as it is: 1 for code 70, 0 for code 72. The label serves only
// for texts, so "Hortel-Steuer" gives the title "Hortel-Steuer-XML-Datei auswählen".
void DevComputationXml::import(int kind, const QString& label)
{
    const QString path = vnFileDialog::getOpenFileName(&m_window, QStringLiteral("%1-XML-Datei auswählen").arg(label),
                                                       importStartFolder(),
                                                       QStringLiteral("%1-XML-Datei (*.xml)").arg(label));
    if (path.isEmpty())
        return;
    const UserFile::Content content = UserFile::readChosen(path, maxFileBytes);
    // The bytes are used only in the Regular state; the other states share one message, which
    // names the file but not the cause.
    if (content.state != UserFile::State::Regular) {
        showError(&m_window, KvoServices::MessageText("%1-XML-Datei %2 konnte nicht geladen werden.")
                                 .arg(label)
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    auto computation = std::make_unique<TSteuer>();
    QString report;
    bool imported = false;
    {
        // The inner block takes the wait cursor away before a message box or dialog can open.
        KvoServices::WaitCursor wait;
        imported = computation->importXMLData(kind, QString::fromUtf8(content.bytes), report);
    }
    if (!imported) {
        showError(&m_window, KvoServices::MessageText("%1-XML-Datei %2 konnte nicht importiert werden.\n\nFehler: %3")
                                 .arg(label)
                                 .arg(QDir::toNativeSeparators(path))
                                 .arg(report));
        return;
    }
    // The report has two roles: after a failure it is the error text, after a successful import of
    // kind 0 it holds the variables found. Escaping comes before the line breaks are replaced,
    // since the other order would escape the inserted break tags too.
    if (kind == 0 && !report.isEmpty()) {
        const QString html = report.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
        VN_MessageEx(vnCommonApplication::appMainWidget(false), html, QStringLiteral("Gefundene Steuervariablen"),
                     QString(), 9, -1);
    }
    // The whole computation comes first, then up to five parts. A null slot is skipped but the
    // others keep their index: with slots 0 and 2 set, the labels are MultiSteuerPtr[0] and
    // MultiSteuerPtr[2].
    QList<VarlistHtmlDlg::Root> roots{computationRoot(*computation, label)};
    for (int i = 0; i < 5; ++i) {
        if (const TSteuer* part = computation->MultiSteuerPtr[i])
            roots.append(computationRoot(*part, QStringLiteral("MultiSteuerPtr[%1]").arg(i)));
    }
    KvoServices::DarkenWidgetRAII darken;
    VarlistHtmlDlg dialog(roots, &m_window, true);
    dialog.setWindowModality(Qt::WindowModal);
    // The modal run returns before the computation is freed at the end of this function, so the
    // variables shown stay valid.
    KvoServices::runModalDialog(dialog);
}

void DevComputationXml::exportActive()
{
    ZeigeSteuer* driver = ProjektIndex::activeIndex().getSteuerberechnungPtr();
    const TSteuer* computation = driver ? driver->SteuerBerechnung(true) : nullptr;
    if (!computation)
        return;
    QString xml;
    int written = 0;
    {
        KvoServices::WaitCursor wait;
        written = computation->writeDOMTree(xml, false, false);
    }
    // Tested before the file dialog, so that nobody picks a name for an export without content.
    if (written == 0) {
        showError(&m_window, KvoServices::MessageText("Steuerberechnung konnte nicht als XML exportiert werden."));
        return;
    }
    const QString path = vnFileDialog::getSaveFileName(&m_window, QStringLiteral("Steuer-XML-Datei speichern"), QString(),
                                                       QStringLiteral("Steuer-XML-Datei (*.xml)"));
    if (path.isEmpty() || KvoServices::refuseOpenCaseFile(&m_window, path))
        return;
    // UTF-8, as the file's declaration says; a file that cannot be written
    // is told, so that nobody takes a missing export for a made one.
    KvoPlatformApi::WriteError error;
    if (!UserFile::write(path, xml.toUtf8(), &error))
        showError(&m_window, KvoServices::MessageText("Steuer-XML-Datei %1 konnte nicht geschrieben werden. %2")
                                 .arg(QDir::toNativeSeparators(path))
                                 .arg(KvoPlatformApi::WholeFileWriter::describe(error)));
}
