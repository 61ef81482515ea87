/*
 * Writes reference data for the open case and compares the case with them, choosing the
 * calculation by the active project mode. The methods that work on the case first call
 * caseHasFileName, because the reference paths are derived from the case file's path. The work
 * runs in an inner block with a wait cursor, and the outcome is kept in local variables and told
 * in a message after that block.
 */
#include "mainapp/fenutest/referenceexports.h"

#include "base/files/userfile.h"
#include "core/case/projektindex.h"
#include "core/project/project.h"
#include "devtest/testobjects.h"
#include "gui/help/helpindex.h"
#include "gui/help/helppages.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/message/message.h"
#include "kvoservices/cursor/waitcursor.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/helpsearchblock.h"
#include "mainapp/fenutest/helpsearchindextest.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QDir>
#include <QFileInfo>

using KvoPlatformApi::UserFile;

namespace {

const unsigned long kCashAccounting = 0x200;
const unsigned long kDetermination = 8;
const unsigned long kPayroll = 0x4000;
const unsigned long kIncomeTaxModes = 0x10037;
// Must stay equal to the mask in the help search compare, so that both build the block with or
// without the DBINDEXCOUNT line. It lacks the bit 0x2 that kIncomeTaxModes has.
const unsigned long kHelpSearchIncomeTaxModes = 0x10035;

bool active(unsigned long modes)
{
    return KVO::Project::isModiActive(modes);
}

// Where a case's reference data lie.
QString referenceFolder(const QString& caseFile)
{
    // absoluteDir resolves a relative case path against the current directory. "/d/a.x" gives
    // "/d/Referenz".
    return QFileInfo(caseFile).absoluteDir().filePath(QStringLiteral("Referenz"));
}

} // namespace

// Shows the error itself, so a caller just returns on false.
bool ReferenceExports::caseHasFileName()
{
    if (!m_window.getFName(0).isEmpty())
        return true;
    kvoMessageError(&m_window, "Der angegebene Dateiname ist ungültig.", false, QStringLiteral("Fehler"));
    return false;
}

void ReferenceExports::exportSearchResult()
{
    if (!caseHasFileName())
        return;
    const QString path = HelpSearchIndexTest::referencePath(m_window.getFName(0));
    QByteArray text;
    {
        // The enclosing block ends the wait cursor before one of the messages below opens.
        KvoServices::WaitCursor wait;
        // A fresh index of the help pages, as the compare builds it.
        const KVO::HelpIndex index(KVO::HelpPages::instance());
        const bool incomeTax = active(kHelpSearchIncomeTaxModes);
        // The line feed after each block belongs to the file format: HelpSearchIndexTest::compare
        // skips exactly one character after the end marker. The order of the words counts too, as
        // blocks are paired by position.
        for (const QString& word : HelpSearchBlock::testSearchWords())
            text += HelpSearchBlock::build(index, word, incomeTax).toUtf8() + '\n';
    }
    // The folder comes first, since the generation folder may not exist yet; if it cannot be made,
    // the write is not tried.
    if (!UserFile::makeFolder(QFileInfo(path).path()) || !UserFile::write(path, text)) {
        KvoServices::Message::message(nullptr, QStringLiteral("Referenz-Datei-Fehler"),
                                      KvoServices::MessageText("Help-Referenzdatei konnte nicht geöffnet/erstellt werden.")
                                          .withFileName(path));
        return;
    }
    KvoServices::Message::message(nullptr, QStringLiteral("Fertig"), "Referenzsuchergebnis wurde erstellt.");
}

void ReferenceExports::exportCalculation()
{
    if (!caseHasFileName())
        return;
    const QString caseFile = m_window.getFName(0);
    bool written = true;
    // Filled by the export through its pointer, and read only when the export has failed.
    KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::None;
    {
        KvoServices::WaitCursor wait;
        // The first active mode in this order wins, and one kind of reference is written per call.
        if (active(kCashAccounting)) {
            written = KontTest().run(caseFile, CompareTestBase::ReferenceExport, {}, &error);
        } else if (active(kDetermination)) {
            written = GefTest().run(caseFile, CompareTestBase::ReferenceExport, {}, &error);
        } else if (active(kPayroll)) {
            written = GehaltTest().run(caseFile, CompareTestBase::ReferenceExport, {}, &error);
        } else if (active(kIncomeTaxModes)) {
            ZeigeSteuer* driver = ProjektIndex::activeIndex().getSteuerberechnungPtr();
            if (!driver)
                return;
            // Computed afresh, and due again afterwards: the reference never
            // stands in for the case's own computation.
            driver->setBerechnungNoetig(true);
            // writeDOMTree reports success as 1; any other result counts as not written.
            if (TSteuer* computation = driver->SteuerBerechnung(true))
                written = computation->writeDOMTree(QFileInfo(caseFile), true, false, true, false, false, &error) == 1;
            driver->setBerechnungNoetig(true);
        }
    }
    // A successful export ends here without a message.
    if (written)
        return;
    // Each reference file is whole or as it was; the log names the one that
    // was not written.
    const QString why = error == KvoPlatformApi::WriteError::None
                            ? QStringLiteral("Die Daten des Falls konnten nicht zusammengestellt werden.")
                            : KvoPlatformApi::WholeFileWriter::describe(error);
    kvoMessageError(&m_window,
                    KvoServices::MessageText(QStringLiteral("Die Referenzrechnung wurde nicht exportiert. %1 Einzelheiten "
                                                            "stehen im Programmprotokoll."))
                        .arg(why)
                        .withFileName(referenceFolder(caseFile)),
                    false, QStringLiteral("Fehler"));
}

// Finds the outcome by mode, then tells it in one message. Nothing is written to the reference
// here. The determination mode has an export but no branch here, so on its own it ends as
// NotCompared.
void ReferenceExports::compareCalculation()
{
    if (!caseHasFileName())
        return;
    const QString caseFile = m_window.getFName(0);
    // Four outcomes instead of a bool, so that "nothing was compared" is not told as equal or
    // different.
    enum class Outcome { Equal, Different, NoReference, NotCompared };
    Outcome outcome = Outcome::NotCompared;
    {
        KvoServices::WaitCursor wait;
        // A test object's reference that is not there (or cannot be read) is
        // no difference: nothing was compared.
        const auto compare = [&caseFile](CompareTestBase&& test) {
            // The test object itself names its reference file, and the check has to come before
            // run, whose bool could not tell a missing file from a difference.
            if (UserFile::inspect(test.fileName(referenceFolder(caseFile), caseFile, {}), -1) != UserFile::State::Regular)
                return Outcome::NoReference;
            return test.run(caseFile, CompareTestBase::Compare, {}) ? Outcome::Equal : Outcome::Different;
        };
        if (active(kCashAccounting)) {
            // The temporary binds to a reference to its base class and lives until the call
            // returns; taking it by value would cut it down to the base.
            outcome = compare(KontTest());
        } else if (active(kPayroll)) {
            // The pointer is tested as part of the condition, so without a tax calculation the
            // outcome stays NotCompared.
            outcome = compare(GehaltTest());
        } else if (active(kIncomeTaxModes) && ProjektIndex::activeIndex().getSteuerberechnungPtr()) {
            TSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
            // Without a computation the count is set to 1, which is told as a difference.
            const int differences =
                computation ? computation->compareDOMTree(QFileInfo(caseFile), false, false, false, false, false) : 1;
            // A negative result means no reference, 0 means equal and a positive one is the number
            // of differences: -1 gives NoReference, 3 gives Different.
            outcome = differences < 0 ? Outcome::NoReference : differences == 0 ? Outcome::Equal : Outcome::Different;
        }
    }
    // Each outcome has its case and there is no default label, so a compiler that checks enum
    // switches can point out a newly added one.
    switch (outcome) {
    case Outcome::NotCompared:
        kvoMessageHinweis(&m_window, "In diesem Modus gibt es keinen Vergleich: es wurde nichts verglichen.", false,
                          QStringLiteral("Hinweis"));
        return;
    case Outcome::NoReference:
        kvoMessageHinweis(&m_window,
                          KvoServices::MessageText(QStringLiteral("Referenz fehlt: Zu diesem Fall gibt es keine lesbaren "
                                                                  "Referenzdaten; es wurde nichts verglichen."))
                              .withFileName(referenceFolder(caseFile)),
                          false, QStringLiteral("Hinweis"));
        return;
    case Outcome::Equal:
    case Outcome::Different:
        kvoMessageHinweis(&m_window,
                          outcome == Outcome::Equal ? "Referenzdaten und generierte Daten unterscheiden sich nicht."
                                                    : "Referenzdaten und generierte Daten unterscheiden sich.",
                          false, QStringLiteral("Hinweis"));
        return;
    }
}
