#include "interview/formularinhalt.h"

#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/project/programmode.h"
#include "interview/caseformcontent.h"
#include "interview/formcatalog.h"
#include "interview/formularseiten.h"
#include "interview/personenlist.h"

#include <algorithm>

namespace {

// Index into FormularType::m_annexes.
int annexIndex(int owner)
{
    return owner == BesitzerMann || owner == BesitzerFrau ? owner - 1 : 2;
}

bool ownerShownIn(BesitzerType owner, int besitzer)
{
    return besitzer == BesitzerBeide || owner == BesitzerBeide || owner == besitzer;
}

} // namespace

FormularSeite::FormularSeite(int number, int kind, BesitzerType owner, int entry)
    : m_number(number), m_kind(kind), m_owner(owner), m_entry(entry)
{
}

Identifikator FormularSeite::identifikator() const
{
    return Identifikator(m_number, m_entry, m_owner, m_kind, 0, 0);
}

bool FormularSeite::isNamedBy(const Identifikator& id) const
{
    if (id.hasPath() || id.number() != m_number)
        return false;
    const bool anyOwner = id.besitzer() == BesitzerKeiner || id.besitzer() == BesitzerBeide;
    return (anyOwner || id.besitzer() == m_owner) && (id.subNumber() == 0 || id.subNumber() == m_entry);
}

bool FormularSeite::delAnlage(int number)
{
    const auto end = std::remove_if(m_anlagen.begin(), m_anlagen.end(),
                                    [number](const FormularSeite& page) { return page.number() == number; });
    const bool found = end != m_anlagen.end();
    m_anlagen.erase(end, m_anlagen.end());
    return found;
}

void FormularSeite::insertAnlage(int number, const DatenBase*, int)
{
    if (!m_maker)
        return;
    FormularSeite page = m_maker->makePage(number, m_owner);
    const auto at = std::find_if(m_anlagen.begin(), m_anlagen.end(),
                                 [number](const FormularSeite& annex) { return annex.number() > number; });
    m_anlagen.insert(at, std::move(page));
}

FormularTypeBase::~FormularTypeBase() = default;

bool FormularTypeBase::check(int number, int, int) const
{
    const FormularSeite* page = findPage(Identifikator(number, 0, BesitzerBeide, 0, 0, 0));
    return page && !page->content().isEmpty();
}

const FormularSeite* FormularTypeBase::findPage(const Identifikator& id) const
{
    for (const FormularSeite* page : allPages()) {
        if (page->isNamedBy(id))
            return page;
    }
    return nullptr;
}

FormularType::FormularType(ProjektIndex slot) : FormularType(slot, FormCatalog::instance(), FormularSeitenTabelle::instance())
{
}

FormularType::FormularType(ProjektIndex slot, const FormCatalog& catalog, const FormularSeitenTabelle& table)
    : m_slot(slot), m_catalog(catalog), m_table(table)
{
    for (int i = 0; i < 3; ++i) {
        m_annexes[i].m_owner = i == 2 ? BesitzerBeide : BesitzerType(i + 1);
        m_annexes[i].m_maker = this;
    }
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    const PersonenList* persons = PN(slot, 0);
    m_withSpouse = persons->getPerson(1) != nullptr;
    m_headLines = CaseFormContent::personLines(*persons, BesitzerBeide)
                  + CaseFormContent::personalDataLines(*steuer, catalog, m_withSpouse);
    const bool incomeTax = steuer->programMode() & PROGRAM_MODE::EST_MODUL_FREIBETRAG;
    m_title = incomeTax ? QStringLiteral("Einkommensteuererklärung %1").arg(steuer->taxYear())
                        : GetGlobal()->getProgModeName();
    if (m_title.isEmpty())
        m_title = QStringLiteral("Formulare %1").arg(steuer->taxYear());

    for (const QString& dlgPath : CaseFormContent::formsWithData(slot, BesitzerBeide, catalog)) {
        const FormBinding binding = catalog.bind(dlgPath);
        for (const FormularSeitenTabelle::Row& row : table.rows()) {
            if (row.kind != FormularSeitenTabelle::ReturnForm
                || row.source.compare(binding.form->dlgPath, Qt::CaseInsensitive) != 0)
                continue;
            FormularSeite page(row.number, row.kind, binding.owner, binding.entry);
            page.m_dlgPath = dlgPath;
            page.m_content = contentOf(row, dlgPath);
            m_forms.append(page);
        }
    }
    std::stable_sort(m_forms.begin(), m_forms.end(),
                     [](const FormularSeite& a, const FormularSeite& b) { return a.number() < b.number(); });
    for (const FormularSeitenTabelle::Row& row : table.rows()) {
        if (row.annexModes & steuer->programMode())
            m_annexes[2].insertAnlage(row.number, nullptr, 0);
    }
}

QList<const FormularSeite*> FormularType::allPages() const
{
    QList<const FormularSeite*> pages;
    for (const FormularSeite& page : m_forms)
        pages.append(&page);
    for (const FormularSeite& annexes : m_annexes) {
        for (const FormularSeite& page : annexes.anlagen())
            pages.append(&page);
    }
    return pages;
}

FormularSeite* FormularType::AllgAnlagen(int owner)
{
    return &m_annexes[annexIndex(owner)];
}

FormularSeite FormularType::makePage(int number, BesitzerType owner, int entry) const
{
    const FormularSeitenTabelle::Row* row = m_table.row(number);
    FormularSeite page(number, row ? row->kind : 0, owner, entry);
    if (!row) {
        page.m_content.title = QStringLiteral("Seite %1").arg(number);
        return page;
    }
    if (const FormDef* form = row->isForm() ? m_catalog.form(row->source) : nullptr) {
        const BesitzerType formOwner = form->isPerPerson() || owner == BesitzerKeiner ? owner : form->owner;
        page.m_owner = formOwner == BesitzerKeiner ? BesitzerBeide : formOwner;
        page.m_dlgPath = FormCatalog::dialogPathFor(*form, formOwner == BesitzerBeide ? BesitzerMann : formOwner,
                                                    qMax(entry, 1));
    }
    page.m_content = contentOf(*row, page.m_dlgPath);
    return page;
}

FormDocumentForm FormularType::contentOf(const FormularSeitenTabelle::Row& row, const QString& dlgPath) const
{
    if (row.source == QLatin1String("checklist"))
        return checklist();
    if (row.source.startsWith(QLatin1String("overview:"))) {
        FormDocumentForm form = overview(row.source.mid(9).toInt());
        form.title = row.title;
        return form;
    }
    FormDocumentForm form;
    const FormBinding binding = m_catalog.bind(dlgPath);
    if (!binding.isValid())
        return form;
    form.title = row.title.isEmpty() ? CaseFormContent::title(binding, m_withSpouse) : row.title;
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer)
        return form;
    if (!binding.recordPath.isEmpty())
        form.rows = CaseFormContent::rows(*steuer, m_catalog, binding);
    for (const FormItem& item : binding.form->items) {
        if (item.kind == FormItem::Html)
            form.html += vn_replaceMacroText(FormItem::pageText(item.name));
    }
    return form;
}

FormDocumentForm FormularType::overview(int besitzer) const
{
    FormDocumentForm form;
    for (const FormularSeite* page : allPages()) {
        if (ownerShownIn(page->owner(), besitzer) && !page->content().isEmpty())
            form.rows.append({false, page->title(), QStringLiteral("Seite %1").arg(page->number())});
    }
    return form;
}

FormDocumentForm FormularType::checklist() const
{
    FormDocumentForm form;
    form.title = QStringLiteral("Checkliste für den Ausdruck");
    form.rows.append({true, QStringLiteral("Ausgedruckte Formulare"), QString()});
    for (const FormularSeite* page : allPages()) {
        if (page->kind() == FormularSeitenTabelle::ReturnForm && !page->content().isEmpty())
            form.rows.append({false, page->title(), QStringLiteral("\u2610")});
    }
    form.rows.append({true, QStringLiteral("Vor der Abgabe"), QString()});
    form.rows.append({false,
                      m_withSpouse ? QStringLiteral("Erklärung von beiden Ehegatten / Lebenspartnern unterschreiben")
                                   : QStringLiteral("Erklärung unterschreiben"),
                      QStringLiteral("\u2610")});
    form.rows.append({false, QStringLiteral("Belege beifügen, die das Finanzamt verlangt"), QStringLiteral("\u2610")});
    form.rows.append({false, QStringLiteral("Abgabefrist ohne Steuerberater"), QStringLiteral("31.05.2018")});
    return form;
}

QString FormularTypeBase::taxOfficeCopyLine()
{
    return QStringLiteral("Exemplar für das Finanzamt");
}

FormDocument FormularTypeBase::document(const QList<const FormularSeite*>& pages, const QString& copyLine) const
{
    FormDocument document;
    document.title = m_title;
    document.headLines = m_headLines;
    document.copyLine = copyLine;
    // The tax office gets the return, not the program's computation of it.
    const bool taxOffice = copyLine == taxOfficeCopyLine();
    for (const FormularSeite* page : pages) {
        if (!page->content().isEmpty() && !(taxOffice && page->kind() == FormularSeitenTabelle::Computation))
            document.forms.append(page->content());
    }
    return document;
}
