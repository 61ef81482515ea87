/*
 * Runs the e-filing windows on test data for the menu codes 122 to 128, once a case is known to be
 * open. The data are either a built-in objection with placeholder reasons or a JSON file the user
 * picks, which is parsed into a record and turned into the type the window takes. Both kinds of
 * objection meet in one method that previews or sends; the annual return has its own, which
 * checks, previews or sends. Printing follows only a send that answered true, and a parse error
 * ends the run with a message before a window is made.
 */
#include "mainapp/fenutest/devefilingtests.h"

#include "mainapp/fenu.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "elster/api/elsterjsonrecords.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/kvoprintjoboptions.h"
#include "gui/print/vnprinterlist.h"
#include "interview/personenlist.h"

#include <QDate>
#include <QDir>

using KvoPlatformApi::UserFile;

namespace {

// The e-filing's viewer of a preview.
const int previewViewer = 18;

const char* const kReasonTitle = "%1. Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy";
const char* const kReasonText =
    "Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore et "
    "dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et ea rebum. Stet "
    "clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet. Lorem ipsum dolor sit amet, "
    "consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore et dolore magna aliquyam erat, "
    "sed diam voluptua. At vero eos et accusam et";

// Owner 1, copies for the own records, once, named in the headers.
kvoPrintJobOptions printOptions()
{
    return kvoPrintJobOptions(1, kvoPrintJobOptions::CopyOwnRecords, true, 1, QString());
}

// Guards all codes: the made-up objection takes its tax number from the case and the annual return
// is built with the active case's index, so without a case run stops here and leaves only a log
// line.
bool hasActiveCase()
{
    if (GetSteuerPtr(ProjektIndex::activeIndex()))
        return true;
    vn_logInfo(QStringLiteral("ELSTER-Test: kein Fall geöffnet"));
    return false;
}

} // namespace

// The range has no gaps, and run relies on that: its default branch takes whatever is not 122 to
// 125 as an annual return.
bool DevEfilingTests::handles(int code)
{
    return code >= 122 && code <= 128;
}

void DevEfilingTests::run(int code)
{
    if (!hasActiveCase())
        return;
    switch (code) {
    case 122:
    case 123:
        // The higher code of each pair sends: 122 passes false and previews, 123 passes true. 124
        // and 125 work the same way.
        objection(testObjection(), code == 123);
        break;
    case 124:
    case 125:
        objectionFromJson(code == 125);
        break;
    default:
        annualReturnFromJson(code);
        break;
    }
}

kvoElsterEinspruchData DevEfilingTests::testObjection()
{
    QList<ElsterAPI::BegruendungItem> reasons;
    // The counter fills the %1 of the title, so the three reasons start with "1.", "2." and "3."
    // while they share one text.
    for (int i = 1; i <= 3; ++i)
        reasons.append({QString::fromUtf8(kReasonTitle).arg(i), QString::fromUtf8(kReasonText)});
    // The office takes an objection only with the notice's tax number: the
    // taxpayer's of the case.
    return kvoElsterEinspruchData(1, HortelPersonInfo::getPersonInfo(0).steuernummer, QDate::currentDate(), reasons,
                                  false);
}

void DevEfilingTests::objection(const kvoElsterEinspruchData& data, bool send)
{
    kvoElsterTaxGui gui(vnCommonApplication::appMainWidget(false));
    // Preview, send and print all get this one non-const copy, so print works on the very object
    // that send was given.
    kvoElsterEinspruchData objection = data;
    if (!send) {
        gui.preview(objection, previewViewer);
        return;
    }
    if (gui.send(objection, ElsterAPI::CertificateConfiguration(), true, false))
        gui.print(objection, printOptions());
}

// The state of the read decides: only Regular fills text and answers true. The other states leave
// text untouched, and the message has then been shown here, so a caller just returns.
bool DevEfilingTests::readJson(const QString& caption, QString* text)
{
    const QString path = vnFileDialog::getOpenFileName(vnCommonApplication::commonMainWidget(), caption, QString(),
                                                       QStringLiteral("*.json"));
    const UserFile::Content content = UserFile::readChosen(path, maxFileBytes);
    QWidget* parent = vnCommonApplication::commonMainWidget();
    switch (content.state) {
    case UserFile::State::Regular:
        *text = QString::fromUtf8(content.bytes);
        return true;
    case UserFile::State::Missing:
        kvoMessageError(parent, KvoServices::MessageText("Datei ist nicht vorhanden. [Datei:%1]").arg(path), false,
                        QStringLiteral("Fehler"));
        return false;
    case UserFile::State::TooLarge:
        // The shift by 20 turns bytes into whole megabytes: 10 * 1024 * 1024 gives 10 in the
        // message.
        showJsonError(QStringLiteral("Die Datei ist größer als %1 MB.").arg(maxFileBytes >> 20));
        return false;
    default:
        kvoMessageError(parent, KvoServices::MessageText("Datei konnte leider nicht lesend geladen werden. [Datei:%1]").arg(path),
                        false, QStringLiteral("Fehler"));
        return false;
    }
}

void DevEfilingTests::showJsonError(const QString& error)
{
    kvoMessageError(vnCommonApplication::commonMainWidget(),
                    KvoServices::MessageText("Beim Lesen der JSON-Daten ist ein Fehler aufgetreten: %1").arg(error), false,
                    QStringLiteral("Fehler"));
}

void DevEfilingTests::objectionFromJson(bool send)
{
    QString text;
    if (!readJson(QStringLiteral("Einspruch-Daten öffnen ..."), &text))
        return;
    QString error;
    const ElsterAPI::EinspruchData record = ElsterAPI::EinspruchData::fromJson(text, error);
    // An empty error is the sign of a good parse; the record is not used before this test.
    if (!error.isEmpty()) {
        showJsonError(error);
        return;
    }
    // The conversion gives the same type as testObjection, so both sources share the preview and
    // send code.
    objection(record.toEinspruchData(), send);
}

void DevEfilingTests::annualReturnFromJson(int code)
{
    QString text;
    if (!readJson(QStringLiteral("Jahressteuer-Daten öffnen ..."), &text))
        return;
    QString error;
    const ElsterAPI::JahressteuerData record = ElsterAPI::JahressteuerData::fromJson(text, error);
    if (!error.isEmpty()) {
        showJsonError(error);
        return;
    }
    kvoElsterJahressteuerData data({record}, ProjektIndex::activeIndex(), 3);
    // Both flags are set ahead of the switch, so that check, preview and send work on the same
    // data.
    data.setAuthentifiziert(false);
    data.setBesitzerDaten(true);
    kvoElsterTaxGui gui(vnCommonApplication::appMainWidget(false));
    switch (code) {
    case 126:
        gui.validate(data, true);
        break;
    case 127:
        gui.preview(data, previewViewer);
        break;
    // Of the codes that handles accepts, only 128 gets here.
    default:
        if (gui.send(data, ElsterAPI::CertificateConfiguration(), true, false)) {
            kvoPrintJobOptions options = printOptions();
            // The options are those of the objection's printout; the printer is the only thing
            // changed for the return.
            options.setPrinter(vnPrinterList::getPrivatePrinter(QStringLiteral("JSON-TestPrinter"), QString()));
            gui.print(data, options);
        }
        break;
    }
}
