#include "interview/caseformcontent.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/personenlist.h"

#include <algorithm>

namespace {

QList<BesitzerType> ownersOfForm(const FormDef& form, int besitzer)
{
    if (form.isPerPerson()) {
        if (besitzer == 1)
            return {BesitzerMann};
        if (besitzer == 2)
            return {BesitzerFrau};
        return {BesitzerMann, BesitzerFrau};
    }
    const bool applies = form.owner == BesitzerBeide || besitzer == 3 || form.owner == besitzer;
    return applies ? QList<BesitzerType>{form.owner} : QList<BesitzerType>{};
}

// The entry numbers of the form's record for the owner: 0 for a form of no
// list, else 1 .. the list's count.
QList<int> entriesOfForm(Steuer& steuer, const FormCatalog& catalog, const FormDef& form, BesitzerType owner)
{
    if (!form.dlgPath.contains(QLatin1String("{n}")))
        return {0};
    const QString first = catalog.bind(FormCatalog::dialogPathFor(form, owner, 1)).recordPath;
    const int marker = first.indexOf(QLatin1String("{1}"));
    const int segmentStart = first.lastIndexOf(QLatin1Char('\\'), marker) + 1;
    const DatenBase* parent = segmentStart > 0 ? steuer.GetDB(first.left(segmentStart - 1)) : &steuer;
    const int count = parent ? parent->listEntryCount(first.mid(segmentStart, marker - segmentStart)) : 0;
    QList<int> entries;
    for (int entry = 1; entry <= count; ++entry)
        entries.append(entry);
    return entries;
}

// "<role>: <name>", a missing name said as such.
QString nameLine(const QString& role, const QString& name)
{
    return QStringLiteral("%1: %2").arg(role, name.isEmpty() ? QStringLiteral("(ohne Namen)") : name);
}

QString personLine(const QString& role, const Person& person)
{
    const QString name = QStringList{person.getTitel(), person.getVorname(), person.getNachname()}.join(QLatin1Char(' ')).simplified();
    QString line = nameLine(role, name);
    if (!person.getIdNr().isEmpty())
        line += QStringLiteral(", Identifikationsnummer %1").arg(FieldCheck::formatIdNr(person.getIdNr()));
    return line;
}

} // namespace

namespace CaseFormContent {

QList<StoredField> storedFields(Steuer& steuer, const FormCatalog& catalog, const FormBinding& binding)
{
    QList<StoredField> fields;
    if (!binding.isValid())
        return fields;
    const DatenBase* record = steuer.GetDB(binding.recordPath);
    const RecordDef* definition = catalog.record(binding.recordPath);
    if (!record || !definition)
        return fields;
    const QStringList stored = record->fieldNames();
    const FormItem* section = nullptr;
    for (const FormItem& item : binding.form->items) {
        if (item.kind == FormItem::Section) {
            section = &item;
            continue;
        }
        const FieldDef* field = item.kind == FormItem::Input ? definition->field(item.name) : nullptr;
        if (!field || !stored.contains(item.name))
            continue;
        const DatenTyp value = record->getValue(item.name);
        if (!value.isEmptyValue())
            fields.append({section, &item, field, value});
    }
    // What the computation derived is no content of its own: a record with
    // computed values alone (nothing entered, or its entries undone) holds
    // nothing of the return, and its computed values show only beside
    // entries.
    const bool content = std::any_of(fields.cbegin(), fields.cend(), [](const StoredField& f) { return !f.field->derived; });
    return content ? fields : QList<StoredField>();
}

QList<FormDocumentRow> rows(Steuer& steuer, const FormCatalog& catalog, const FormBinding& binding)
{
    QList<FormDocumentRow> rows;
    const FormItem* shownSection = nullptr;
    for (const StoredField& stored : storedFields(steuer, catalog, binding)) {
        if (stored.section && stored.section != shownSection) {
            rows.append({true, stored.section->text, QString()});
            shownSection = stored.section;
        }
        QString text = FieldCheck::shownText(*stored.field, stored.value);
        if (stored.field->typ == DatenTyp::Amount && stored.field->choices.isEmpty())
            text += QStringLiteral(" €");
        rows.append({false, stored.item->label.isEmpty() ? stored.field->caption : stored.item->label, text});
    }
    return rows;
}

QStringList formsWithData(ProjektIndex slot, int besitzer, const FormCatalog& catalog)
{
    QStringList paths;
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return paths;
    for (const auto& form : catalog.forms()) {
        if (form->recordPath.isEmpty())
            continue;
        for (BesitzerType owner : ownersOfForm(*form, besitzer)) {
            for (int entry : entriesOfForm(*steuer, catalog, *form, owner)) {
                const QString dlgPath = FormCatalog::dialogPathFor(*form, owner, entry);
                if (!rows(*steuer, catalog, catalog.bind(dlgPath)).isEmpty())
                    paths.append(dlgPath);
            }
        }
    }
    return paths;
}

QString title(const FormBinding& binding, bool withSpouse)
{
    QString text = binding.form->title;
    if (binding.form->isPerPerson() && withSpouse)
        text += binding.owner == BesitzerFrau ? QStringLiteral(" (Ehegatte / Lebenspartner)")
                                              : QStringLiteral(" (steuerpflichtige Person)");
    text.replace(QLatin1String("{n}"), QString::number(binding.entry));
    return text;
}

QStringList personLines(const PersonenList& persons, int besitzer)
{
    QStringList lines;
    if (const Person* taxpayer = persons.getPerson(0); taxpayer && besitzer != 2)
        lines.append(personLine(QStringLiteral("Steuerpflichtige Person"), *taxpayer));
    if (const Person* spouse = persons.getPerson(1); spouse && besitzer != 1)
        lines.append(personLine(QStringLiteral("Ehegatte / Lebenspartner"), *spouse));
    return lines;
}

QStringList personalDataLines(Steuer& steuer, const FormCatalog& catalog, bool withSpouse)
{
    // The value of a field as the forms show it; empty when none is stored.
    const auto shown = [&steuer, &catalog](const QString& recordPath, const QString& name) {
        const DatenBase* record = steuer.GetDB(recordPath);
        const RecordDef* definition = catalog.record(recordPath);
        const FieldDef* field = definition ? definition->field(name) : nullptr;
        if (!record || !field || !record->fieldNames().contains(name))
            return QString();
        return FieldCheck::shownText(*field, record->getValue(name));
    };
    const QString personal = QStringLiteral("Aa_[M]\\Aa0001_");
    QStringList lines;
    QString status = shown(personal, QStringLiteral("aa1_Familienstand"));
    for (const char* since : {"aa1_VerheiratetSeit", "aa1_VerwitwetSeit", "aa1_GeschiedenSeit", "aa1_dauerndGetrenntSeit"}) {
        const QString date = shown(personal, QLatin1String(since));
        if (!status.isEmpty() && !date.isEmpty()) {
            status += QStringLiteral(" seit %1").arg(date);
            break;
        }
    }
    lines.append(QStringLiteral("Familienstand: %1").arg(status.isEmpty() ? QStringLiteral("nicht angegeben") : status));
    // Religion: a person who stated none belongs to no church that levies tax.
    const QString none = QStringLiteral("keiner kirchensteuerpflichtigen Religionsgemeinschaft angehörig");
    const QString religion = shown(personal, QStringLiteral("aa1_Religion"));
    lines.append(QStringLiteral("Religion: %1").arg(religion.isEmpty() ? none : religion));
    if (withSpouse) {
        const QString spouse = shown(QStringLiteral("Aa_[M]\\Aa0006_"), QStringLiteral("aa6_Religion"));
        lines.append(QStringLiteral("Religion Ehegatte / Lebenspartner: %1").arg(spouse.isEmpty() ? none : spouse));
    }
    const QString bank = QStringLiteral("Ad_[M]\\Ad0020_");
    const QString iban = shown(bank, QStringLiteral("ad20_IBAN_Eingabe"));
    if (!iban.isEmpty()) {
        const QString institute = shown(bank, QStringLiteral("ad20_KreditInstitut"));
        lines.append(QStringLiteral("Bankverbindung: IBAN %1%2").arg(iban, institute.isEmpty() ? QString() : QStringLiteral(", ") + institute));
    }
    return lines;
}

QStringList companyLines(Steuer& steuer)
{
    const QString company = QStringLiteral("Kont_[M]\\Stamm001_\\");
    if (!steuer.GetDB(company.chopped(1)))
        return {};
    const auto text = [&steuer, &company](const char* field) {
        return steuer.getValue(company + QLatin1String(field)).toQString().simplified();
    };
    const QString owner = QStringList{text("st1_VornameUnternehmer"), text("st1_NachnameUnternehmer")}.join(QLatin1Char(' ')).simplified();
    return {nameLine(QStringLiteral("Unternehmen"), text("st1_Firma")), nameLine(QStringLiteral("Inhaber"), owner)};
}

} // namespace CaseFormContent
