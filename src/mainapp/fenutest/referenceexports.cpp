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
const unsigned long kHelpSearchIncomeTaxModes = 0x10035;

bool active(unsigned long modes)
{
    return KVO::Project::isModiActive(modes);
}

} // namespace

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
        KvoServices::WaitCursor wait;
        // A fresh index of the help pages, as the compare builds it.
        const KVO::HelpIndex index(KVO::HelpPages::instance());
        const bool incomeTax = active(kHelpSearchIncomeTaxModes);
        for (const QString& word : HelpSearchBlock::testSearchWords())
            text += HelpSearchBlock::build(index, word, incomeTax).toUtf8() + '\n';
    }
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
    KvoServices::WaitCursor wait;
    if (active(kCashAccounting)) {
        KontTest().run(caseFile, CompareTestBase::ReferenceExport, {});
    } else if (active(kDetermination)) {
        GefTest().run(caseFile, CompareTestBase::ReferenceExport, {});
    } else if (active(kPayroll)) {
        GehaltTest().run(caseFile, CompareTestBase::ReferenceExport, {});
    } else if (active(kIncomeTaxModes)) {
        ZeigeSteuer* driver = ProjektIndex::activeIndex().getSteuerberechnungPtr();
        if (!driver)
            return;
        // Computed afresh, and due again afterwards: the reference never
        // stands in for the case's own computation.
        driver->setBerechnungNoetig(true);
        if (TSteuer* computation = driver->SteuerBerechnung(true))
            computation->writeDOMTree(QFileInfo(caseFile), true, false, true, false, false);
        driver->setBerechnungNoetig(true);
    }
}

void ReferenceExports::compareCalculation()
{
    if (!caseHasFileName())
        return;
    const QString caseFile = m_window.getFName(0);
    bool compared = true;
    bool equal = true;
    {
        KvoServices::WaitCursor wait;
        if (active(kCashAccounting)) {
            equal = KontTest().run(caseFile, CompareTestBase::Compare, {});
        } else if (active(kPayroll)) {
            equal = GehaltTest().run(caseFile, CompareTestBase::Compare, {});
        } else if (active(kIncomeTaxModes) && ProjektIndex::activeIndex().getSteuerberechnungPtr()) {
            TSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
            equal = computation && computation->compareDOMTree(QFileInfo(caseFile), false, false, false, false, false) == 0;
        } else {
            compared = false;
        }
    }
    if (!compared) {
        kvoMessageHinweis(&m_window, "In diesem Modus gibt es keinen Vergleich: es wurde nichts verglichen.", false,
                          QStringLiteral("Hinweis"));
        return;
    }
    kvoMessageHinweis(&m_window,
                      equal ? "Referenzdaten und generierte Daten unterscheiden sich nicht."
                            : "Referenzdaten und generierte Daten unterscheiden sich.",
                      false, QStringLiteral("Hinweis"));
}
