#include "gui/mainwindow/casepassage.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"

std::optional<CasePassage> UnchangedCaseGate::pass(bool caseOpen) const
{
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (caseOpen && steuer && steuer->SichernNoetig() != 0)
        return std::nullopt;
    return passage(CasePassage::Answer::NothingToSave);
}
