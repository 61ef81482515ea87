#include "mainapp/fenutest/computationroot.h"

#include "core/data/datentyp.h"
#include "taxobjects/tsteuer.h"

namespace {

char typeLetter(int typ)
{
    switch (typ) {
    case SteuerVariable::Betrag: return DatenTyp::Amount;
    case SteuerVariable::Zahl: return DatenTyp::Int;
    case SteuerVariable::Datum: return DatenTyp::Date;
    case SteuerVariable::Text: return DatenTyp::Text;
    case SteuerVariable::LangText: return DatenTyp::LongText;
    default: return DatenTyp::Generic;
    }
}

template <class Find>
VarlistTreeWidget::VarlistTreeWidgetRoot rootOf(const QStringList& names, const QString& name, Find find)
{
    VarlistTreeWidget::VarlistTreeWidgetRoot root(name, true);
    for (const QString& variableName : names) {
        const SteuerVariable* variable = find(variableName);
        root.add(variableName, typeLetter(variable->getTyp()), variable->toQString());
    }
    return root;
}

} // namespace

VarlistTreeWidget::VarlistTreeWidgetRoot computationRoot(const SteuerVariablenListe& variables, const QString& name)
{
    return rootOf(variables.names(), name, [&variables](const QString& n) { return variables.findVar(n); });
}

VarlistTreeWidget::VarlistTreeWidgetRoot computationRoot(const TSteuer& steuer, const QString& name)
{
    return rootOf(steuer.variableNames(), name, [&steuer](const QString& n) { return steuer.findVar(n); });
}
