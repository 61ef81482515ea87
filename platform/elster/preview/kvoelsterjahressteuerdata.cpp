#include "elster/preview/kvoelsterjahressteuerdata.h"

#include "core/case/steuer.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"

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

// The rows of a form: its sections and the values stored in its fields;
// sections without a value after them are left out.
QList<ElsterDocumentRow> rowsOfForm(Steuer& steuer, const FormCatalog& catalog, const FormBinding& binding)
{
    QList<ElsterDocumentRow> rows;
    if (!binding.isValid())
        return rows;
    const DatenBase* record = steuer.GetDB(binding.recordPath);
    const RecordDef* definition = catalog.record(binding.recordPath);
    if (!record || !definition)
        return rows;
    const QStringList stored = record->fieldNames();
    ElsterDocumentRow pendingSection;
    bool sectionPending = false;
    for (const FormItem& item : binding.form->items) {
        if (item.kind == FormItem::Section) {
            pendingSection = {true, item.text, QString()};
            sectionPending = true;
            continue;
        }
        const FieldDef* field = item.kind == FormItem::Input ? definition->field(item.name) : nullptr;
        if (!field || !stored.contains(item.name))
            continue;
        const DatenTyp value = record->getValue(item.name);
        if (value.isEmptyValue())
            continue;
        if (sectionPending) {
            rows.append(pendingSection);
            sectionPending = false;
        }
        QString text = FieldCheck::shownText(*field, value);
        if (field->typ == DatenTyp::Amount && field->choices.isEmpty())
            text += QStringLiteral(" €");
        rows.append({false, item.label.isEmpty() ? field->caption : item.label, text});
    }
    return rows;
}

QString personLine(const QString& role, const Person& person)
{
    const QString name = QStringList{person.getTitel(), person.getVorname(), person.getNachname()}.join(QLatin1Char(' ')).simplified();
    QString line = QStringLiteral("%1: %2").arg(role, name.isEmpty() ? QStringLiteral("(ohne Namen)") : name);
    if (!person.getIdNr().isEmpty())
        line += QStringLiteral(", Identifikationsnummer %1").arg(FieldCheck::formatIdNr(person.getIdNr()));
    return line;
}

} // namespace

kvoElsterJahressteuerData::kvoElsterJahressteuerData(ProjektIndex slot, int besitzer, const QStringList& dlgPaths,
                                                     bool authentifiziert, bool besitzerDaten, bool vollstaendig,
                                                     bool beideAbgabe, const ElsterAPI::SteuerbescheidRequest& request,
                                                     const FormCatalog& catalog)
    : m_slot(slot), m_besitzer(besitzer), m_authentifiziert(authentifiziert), m_besitzerDaten(besitzerDaten),
      m_vollstaendig(vollstaendig), m_beideAbgabe(beideAbgabe), m_request(request)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    m_taxYear = steuer->taxYear();
    m_document.title = QStringLiteral("Einkommensteuererklärung %1").arg(m_taxYear);
    m_document.remark = QStringLiteral("Die Daten der Erklärung, wie der Fall sie enthält; keine Übermittlung an das Finanzamt.");
    const PersonenList* persons = PN(slot, 0);
    const Person* taxpayer = persons->getPerson(0);
    const Person* spouse = persons->getPerson(1);
    if (taxpayer && besitzer != 2) {
        m_document.headLines.append(personLine(QStringLiteral("Steuerpflichtige Person"), *taxpayer));
        m_lastName = taxpayer->getNachname();
    }
    if (spouse && besitzer != 1) {
        m_document.headLines.append(personLine(QStringLiteral("Ehegatte / Lebenspartner"), *spouse));
        if (m_lastName.isEmpty())
            m_lastName = spouse->getNachname();
    }
    for (const QString& dlgPath : dlgPaths) {
        const FormBinding binding = catalog.bind(dlgPath);
        if (!binding.isValid() || binding.recordPath.isEmpty())
            continue;
        ElsterDocumentForm form;
        form.title = binding.form->title;
        if (binding.form->isPerPerson() && persons->getPerson(1))
            form.title += binding.owner == BesitzerFrau ? QStringLiteral(" (Ehegatte / Lebenspartner)")
                                                        : QStringLiteral(" (steuerpflichtige Person)");
        form.title.replace(QLatin1String("{n}"), QString::number(binding.entry));
        form.rows = rowsOfForm(*steuer, catalog, binding);
        if (!form.rows.isEmpty())
            m_document.forms.append(form);
    }
}

kvoElsterJahressteuerData::kvoElsterJahressteuerData(ProjektIndex slot, int besitzer, const QStringList& dlgPaths,
                                                     bool authentifiziert, bool besitzerDaten, bool vollstaendig,
                                                     bool beideAbgabe, const ElsterAPI::SteuerbescheidRequest& request)
    : kvoElsterJahressteuerData(slot, besitzer, dlgPaths, authentifiziert, besitzerDaten, vollstaendig, beideAbgabe,
                                request, FormCatalog::instance())
{
}

QStringList kvoElsterJahressteuerData::formsWithData(ProjektIndex slot, int besitzer, const FormCatalog& catalog)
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
                if (!rowsOfForm(*steuer, catalog, catalog.bind(dlgPath)).isEmpty())
                    paths.append(dlgPath);
            }
        }
    }
    return paths;
}

QStringList kvoElsterJahressteuerData::formsWithData(ProjektIndex slot, int besitzer)
{
    return formsWithData(slot, besitzer, FormCatalog::instance());
}

QString kvoElsterJahressteuerData::fileBaseName() const
{
    QString name = QStringLiteral("Einkommensteuererklaerung%1").arg(m_taxYear);
    if (!m_lastName.isEmpty())
        name += QLatin1Char('_') + m_lastName;
    return name;
}
