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

} // namespace

VarlistTreeWidget::VarlistTreeWidgetRoot computationRoot(const SteuerVariablenListe& variables, const QString& name)
{
    VarlistTreeWidget::VarlistTreeWidgetRoot root(name, true);
    for (const QString& variableName : variables.names()) {
        const SteuerVariable* variable = variables.findVar(variableName);
        root.add(variableName, typeLetter(variable->getTyp()), variable->toQString());
    }
    return root;
}

VarlistTreeWidget::VarlistTreeWidgetRoot computationRoot(const TSteuer& steuer, const QString& name)
{
    return computationRoot(steuer.variables(), name);
}
