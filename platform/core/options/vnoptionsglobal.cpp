#include "core/options/vnoptionsglobal.h"

#include "core/data/datentyp.h"
#include "core/options/componentswitches.h"
#include "core/options/optionstore.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionui.h"
#include "core/params/hortelparameter.h"

#include <QCoreApplication>
#include <QVector>
#include <memory>

using KvoPlatformApi::OptionStore;

namespace {

std::unique_ptr<OptionStore>& storeInstance()
{
    static std::unique_ptr<OptionStore> instance;
    return instance;
}

// "*" stands for any text; everything else stands for itself. Colours and
// commands ask this on every paint and lookup, so it matches in place: the
// first part is a prefix, the last a suffix, the others come in order
// between them (the leftmost place of each leaves the most room).
bool matchesPattern(const QString& pattern, const QString& text)
{
    const QVector<QStringRef> parts = pattern.splitRef(QLatin1Char('*'));
    if (parts.size() == 1)
        return text == pattern;
    const QStringRef& last = parts.last();
    int from = parts.first().size();
    const int end = text.size() - last.size();
    if (end < from || text.leftRef(from) != parts.first() || text.rightRef(last.size()) != last)
        return false;
    for (int i = 1; i < parts.size() - 1; ++i) {
        const int at = text.indexOf(parts.at(i), from);
        if (at < 0 || at + parts.at(i).size() > end)
            return false;
        from = at + parts.at(i).size();
    }
    return true;
}

// Changes wait for the event loop, which ends with the application: its
// end writes them.
void writePendingChanges()
{
    if (storeInstance())
        storeInstance()->writePending();
}

} // namespace

OptionStore& vnOptionsGlobal::store()
{
    std::unique_ptr<OptionStore>& instance = storeInstance();
    if (!instance) {
        instance = std::make_unique<OptionStore>(OptionStore::defaultPath());
        qAddPostRoutine(writePendingChanges);
    }
    return *instance;
}

void vnOptionsGlobal::releaseStore()
{
    if (storeInstance())
        qRemovePostRoutine(writePendingChanges);
    storeInstance().reset();
}

vnOption* vnOptionsGlobal::getOption(const QString& key, const QString& section)
{
    const vnOptionsDict* dict = store().section(section);
    return dict ? dict->getOption(key) : nullptr;
}

const vnOptionUI* vnOptionsGlobal::getOptionUI(const QString& key, const QString& section)
{
    return vnOptionUI::find(key, section);
}

bool vnOptionsGlobal::getBoolOption(const QString& key, const QString& section)
{
    const vnOption* option = getOption(key, section);
    return option && option->isActive();
}

DatenTyp vnOptionsGlobal::getOptionData(const QString& key, const QString& section)
{
    const vnOption* option = getOption(key, section);
    return option ? option->data() : DatenTyp();
}

bool vnOptionsGlobal::isOptionData(const DatenTyp& value, const QString& key, const QString& section)
{
    const vnOption* option = getOption(key, section);
    return option && option->isData(value);
}

void vnOptionsGlobal::updateOptionData(const DatenTyp& value, const QString& key, const QString& section)
{
    store().ensureSection(section)->setData(key, value);
}

void vnOptionsGlobal::updateOptionDataNotPersistent(const DatenTyp& value, const QString& key,
                                                    const QString& section)
{
    store().ensureSection(section)->setDataNotPersistent(key, value);
    getOptionObserver()->notifyChanged();
}

vnOptionsDict* vnOptionsGlobal::getOptionsDict(const QString& section)
{
    return store().section(section);
}

bool vnOptionsGlobal::isProg(const QString& pattern)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return matchesPattern(pattern, parameters ? parameters->getProgId() : QString());
}

bool vnOptionsGlobal::isComponent(const QString& name)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    bool on = false;
    if (parameters && parameters->getSwitch(name, &on))
        return on;
    if (const vnOption* option = getOption(name))
        return option->isActive();
    return KvoPlatformApi::ComponentSwitches::defaultValue(name);
}

QMap<QString, DatenTyp> vnOptionsGlobal::filePropertiesSnapshot()
{
    return store().fileProperties().values();
}

void vnOptionsGlobal::replaceFileProperties(const QMap<QString, DatenTyp>& properties)
{
    store().fileProperties().replaceValues(properties);
    getOptionObserver()->notifyChanged();
}

void vnOptionsGlobal::updateList(vnOption* option, bool)
{
    if (option)
        vnOptionObserver::instance()->notifyChanged();
}
