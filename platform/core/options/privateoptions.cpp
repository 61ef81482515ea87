/*
 * Reads and writes options of the section "Private" through vnOptionsGlobal. Keys registered as
 * case-bound collect in one list for the whole process, and clearing walks that list, so a key
 * must be registered before it can be emptied.
 */
#include "core/options/privateoptions.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"

#include <QStringList>

DatenTyp privateOption(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Private);
}

void setPrivateOption(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionData(value, key, OptionSection::Private);
}

namespace {

QStringList& caseBoundKeys()
{
    // Built on the first call, so keys can be registered even during static initialisation.
    static QStringList keys;
    return keys;
}

const vnOption* noCaseMark()
{
    return vnOptionsGlobal::getOption(OptionKey::KeinFallAngelegt, OptionSection::Private);
}

} // namespace

void registerCaseBoundPrivateOption(const QString& key)
{
    if (!caseBoundKeys().contains(key))
        caseBoundKeys().append(key);
}

void clearCaseBoundPrivateOptions()
{
    for (const QString& key : caseBoundKeys()) {
        const vnOption* option = vnOptionsGlobal::getOptionWithoutStatusCheck(key, OptionSection::Private);
        // Missing or already empty options are skipped, so clearing updates only those that hold
        // something.
        if (option && !option->data().toQString().isEmpty())
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), key, OptionSection::Private);
    }
}

bool noCaseYet()
{
    const vnOption* mark = noCaseMark();
    return mark && mark->data().toInt() != 0;
}

// Not the negation of noCaseYet(): without the mark both are false.
bool caseIsOpen()
{
    const vnOption* mark = noCaseMark();
    return mark && mark->data().toInt() == 0;
}
