#include "core/options/privateoptions.h"

#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"

DatenTyp privateOption(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Private);
}

void setPrivateOption(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionData(value, key, OptionSection::Private);
}

namespace {

const vnOption* noCaseMark()
{
    return vnOptionsGlobal::getOption(OptionKey::KeinFallAngelegt, OptionSection::Private);
}

} // namespace

bool noCaseYet()
{
    const vnOption* mark = noCaseMark();
    return mark && mark->data().toInt() != 0;
}

bool caseIsOpen()
{
    const vnOption* mark = noCaseMark();
    return mark && mark->data().toInt() == 0;
}
