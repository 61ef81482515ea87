#include "elster/notices/kvoelstersteuerbescheiddata.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"

int kvoElsterSteuerbescheidData::getSearchQueryFromOptions()
{
    return vnOptionsGlobal::getOptionData(QLatin1String(optionKey()), OptionSection::Printer).toInt() == Alle ? Alle
                                                                                                              : NurNeue;
}
