#include "gui/print/epa.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "interview/formularinhalt.h"

EPA_::EPA_() = default;

int EPA_::mapCurrentModi2ElsterSteuerart()
{
    const struct
    {
        quint32 modes;
        ElsterSteuerart type;
    } kTypes[] = {{PROGRAM_MODE::EST_MODUL, Einkommensteuer}, {PROGRAM_MODE::EUE, Gewinnermittlung},
                  {PROGRAM_MODE::UST, Umsatzsteuer},          {PROGRAM_MODE::GEWST, Gewerbesteuer},
                  {PROGRAM_MODE::UST_VA, UStVoranmeldung}};
    for (const auto& entry : kTypes) {
        if (KVO::Project::isModiActive(entry.modes))
            return entry.type;
    }
    return KeineSteuerart;
}
EPA_::~EPA_() = default;

unsigned long EPA_::optionWordOfOptions()
{
    const QString section = OptionSection::Printer;
    const auto bit = [&section](const QString& key, unsigned long value) {
        return vnOptionsGlobal::getBoolOption(key, section) ? value : 0ul;
    };
    // A person never chosen or deselected is printed (as the page tree
    // marks it), so the word that restores the options keeps it printed.
    const auto person = [&section, &bit](const QString& key, unsigned long value) {
        return vnOptionsGlobal::getOption(key, section) ? bit(key, value) : value;
    };
    const int abgabeart = vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, section).toInt();
    return bit(OptionKey::AusdruckMandant, AusdruckMandant)
           | bit(OptionKey::AusdruckEigeneUnterlagen, AusdruckEigeneUnterlagen)
           | bit(OptionKey::AusdruckFinanzamt, AusdruckFinanzamt) | person(OptionKey::AuswahlStpfl, AuswahlStpfl)
           | person(OptionKey::AuswahlGatte, AuswahlGatte) | (abgabeart == 2 ? AbgabeartElster : 0ul)
           | (abgabeart == 4 ? AbgabeartElsterSignatur : 0ul);
}

unsigned long EPA_::getOption(unsigned long mask, bool fromOptions)
{
    if (fromOptions)
        m_options = optionWordOfOptions();
    return m_options & mask;
}

FormularTypeBase* EPA_::getFInhalt(bool refresh)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    if (!GetSteuerPtr(active)) {
        m_content.reset();
        return nullptr;
    }
    if (refresh || !m_content) {
        // Before the making: values it brings up to date on the way (the
        // computation's derived fields) leave it behind, and the views make
        // it once more.
        m_contentRevision.mark();
        m_content = std::make_unique<FormularType>(active);
    }
    return m_content.get();
}

void EPA_::clearFInhalt()
{
    m_content.reset();
}

EPA_::WithoutPrintDialog::WithoutPrintDialog(EPA_* info) : m_info(info), m_saved(info ? info->printDialog() : nullptr)
{
    if (m_info)
        m_info->setPrintDialog(nullptr);
}

EPA_::WithoutPrintDialog::~WithoutPrintDialog()
{
    if (m_info && m_saved)
        m_info->setPrintDialog(m_saved);
}
