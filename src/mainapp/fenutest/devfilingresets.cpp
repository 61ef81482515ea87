/*
 * Resets filing data of the active case by menu code. The two deletions look up the case, ask
 * first, and change nothing when there is no case or the answer is not yes; clearing the account
 * data asks nothing and only empties options. After a deletion the case is marked as needing a
 * save and the help page is reloaded.
 */
#include "mainapp/fenutest/devfilingresets.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/history/prt.h"
#include "elster/notices/losst.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"

namespace {

const int yesNoStyle = 0x2004;

// Writes one option of the file properties. The resets here overwrite with an empty text or 0
// instead of removing the key.
void setProperty(const char* key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionData(value, QLatin1String(key), OptionSection::FileProperties);
}

} // namespace

DevFilingResets::DevFilingResets(vnFhoMainWindow& window) : m_window(window) {}

bool DevFilingResets::handles(int code)
{
    return code == 136 || code == 137 || code == 138;
}

void DevFilingResets::run(int code)
{
    switch (code) {
    case 136:
        deleteFilingLists();
        break;
    case 137:
        deleteNotices();
        break;
    case 138:
        clearAccountData();
        break;
    default:
        break;
    }
}

bool DevFilingResets::ask(const char* question)
{
    return vnError(&m_window, KvoServices::MessageText(question), false, QStringLiteral("Frage"), yesNoStyle).isYes();
}

void DevFilingResets::caseChanged()
{
    // Without this mark the program would not know that there is something to save. The case and
    // the widget factory are each tested, so one can be absent while the other is still served.
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->SetSichernNoetig();
    if (vnMainWidgetFactory* factory = m_window.mainWidgetFactory())
        factory->reloadHelpPage();
}

void DevFilingResets::deleteFilingLists()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    // The test for the case comes first, so that no question is asked when there is nothing to
    // delete from.
    if (!steuer || !ask("Sollen alle Abgabelisten gelöscht werden? Alle Daten gehen unwiderruflich verloren."))
        return;
    Prt_* prt = steuer->Prt();
    // The two lists are joined into a new one before the loop, so remove can change the stored
    // lists without disturbing the iteration.
    const QList<kvoAbgabeDaten> filings = prt->getAllAbgabeDaten(1) + prt->getAllAbgabeDaten(2);
    for (const kvoAbgabeDaten& filing : filings)
        prt->remove(filing);
    // The filing options are reset together with the lists, so that they do not keep values of
    // filings just removed.
    setProperty("AbgabeAbgabeliste", DatenTyp(QString()));
    setProperty("AbgabeArt", DatenTyp(QString()));
    setProperty("AbgabeArtEhegatte", DatenTyp(QString()));
    setProperty("AbgabeArtCode", DatenTyp(0));
    setProperty("AbgabeArtCodeEhegatte", DatenTyp(0));
    caseChanged();
}

void DevFilingResets::deleteNotices()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer
        || !ask("Sollen alle Steuerbescheide des aktuellen Jahres gelöscht werden? Alle Daten gehen unwiderruflich "
                "verloren."))
        return;
    // Both persons' lists; dropping either marks the case, so that the
    // deletion is saved like any other change.
    Losst_* notices = steuer->Losst();
    bool dropped = false;
    for (int index = 0; index < 2; ++index) {
        // With no list at either index dropped stays false, and the case is not marked for a save
        // that would change nothing.
        if (notices->GetElsterBDSListe(index)) {
            notices->deleteElsterBDSListe(index);
            dropped = true;
        }
    }
    if (dropped)
        caseChanged();
}

void DevFilingResets::clearAccountData()
{
    for (const char* key : {"AbgabeAbgabeOXUDatenStpfl", "AbgabeAbgabeOXUZelkkontoStpfl", "AbgabeAbgabeOXUDatenGatte",
                            "AbgabeAbgabeOXUZelkkontoGatte"})
        setProperty(key, DatenTyp(QString()));
}
