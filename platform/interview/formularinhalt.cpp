#include "interview/formularinhalt.h"

#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/model/datenbase.h"
#include "core/project/programmode.h"
#include "interview/caseformcontent.h"
#include "interview/formcatalog.h"
#include "interview/formularseiten.h"
#include "interview/personenlist.h"

#include <QHash>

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

namespace {

// The kinds of forms the queries of FormularTypeBase ask for.
enum FormKind : unsigned {
    ProfitIncome = 0x1,
    ProfitStatement = 0x2,
    Vat = 0x4,
    TradeTax = 0x8,
    TradeTax1D = 0x10,
    ReceiptsToSend = 0x20,
    SimplifiedReturn = 0x40,
    OtherThanSimplified = 0x80,
};

// The table of form kinds, by the dialog path's part before "[".
unsigned kindsOfForm(const QString& dlgPath)
{
    static const QHash<QString, unsigned> table{
        {QStringLiteral("G"), ProfitIncome | ProfitStatement},
        {QStringLiteral("S"), ProfitIncome | ProfitStatement},
        {QStringLiteral("L"), ProfitIncome | ProfitStatement},
        {QStringLiteral("KONT_PL"), ProfitStatement},
        {QStringLiteral("UST"), Vat},
        {QStringLiteral("GEW"), TradeTax | TradeTax1D},
        {QStringLiteral("AGB"), ReceiptsToSend | SimplifiedReturn},
        {QStringLiteral("KAP"), ReceiptsToSend},
        {QStringLiteral("AA"), SimplifiedReturn},
        {QStringLiteral("AD"), SimplifiedReturn},
        {QStringLiteral("N"), SimplifiedReturn},
        {QStringLiteral("SA"), SimplifiedReturn},
        {QStringLiteral("VOR"), SimplifiedReturn},
        {QStringLiteral("HH"), SimplifiedReturn},
    };
    const unsigned kinds = table.value(dlgPath.section(QLatin1Char('['), 0, 0).toUpper());
    return kinds & SimplifiedReturn ? kinds : kinds | OtherThanSimplified;
}

bool ownerAsks(BesitzerType pageOwner, int owner)
{
    return owner == BesitzerBeide || pageOwner == BesitzerBeide || pageOwner == BesitzerKeiner || pageOwner == owner;
}

FormularTypeBase::RepetitionLimit s_repetitionLimit = nullptr;

} // namespace

FormularTypeBase::~FormularTypeBase() = default;

unsigned FormularTypeBase::formKinds(int owner) const
{
    unsigned kinds = 0;
    for (const FormularSeite* page : allPages()) {
        if (page->kind() == FormularSeitenTabelle::ReturnForm && !page->content().isEmpty()
            && ownerAsks(page->owner(), owner))
            kinds |= kindsOfForm(page->dlgPath());
    }
    return kinds;
}

int FormularTypeBase::isBelegeNotwendig(int owner) const
{
    return formKinds(owner) & ReceiptsToSend ? 1 : 0;
}

bool FormularTypeBase::istEST1Vmoeglich() const
{
    return !(formKinds(BesitzerBeide) & OtherThanSimplified);
}

bool FormularTypeBase::containsEUR(int owner) const
{
    return formKinds(owner) & ProfitStatement;
}

bool FormularTypeBase::containsUST(int owner) const
{
    return formKinds(owner) & Vat;
}

bool FormularTypeBase::contains34A(int) const
{
    return false;
}

bool FormularTypeBase::containsGST1D(int owner) const
{
    return formKinds(owner) & TradeTax1D;
}

bool FormularTypeBase::containsGST1A(int) const
{
    return false;
}

bool FormularTypeBase::containsGST(int owner) const
{
    return formKinds(owner) & TradeTax;
}

int FormularTypeBase::isFormularAnlagenNotwendig(int& owner) const
{
    return formKinds(owner) & ProfitStatement ? 1 : 0;
}

bool FormularTypeBase::istELSTERAbgabeZwingend(int owner) const
{
    return formKinds(owner) & ProfitIncome;
}

bool FormularTypeBase::istAuthentifizierteELSTERAbgabeZwingend(int owner) const
{
    return istELSTERAbgabeZwingend(owner);
}

bool FormularTypeBase::istDatenartElsterMoeglich(const QString& kind, int owner) const
{
    if (kind == QLatin1String("ESt"))
        return true;
    const unsigned kinds = formKinds(owner);
    return (kind == QLatin1String("EUER") && (kinds & ProfitStatement)) || (kind == QLatin1String("USt") && (kinds & Vat))
           || (kind == QLatin1String("GewSt") && (kinds & TradeTax));
}

bool FormularTypeBase::istFormularElsterMoeglich(int& number, int owner) const
{
    for (const FormularSeite* page : allPages()) {
        if (page->number() == number && page->kind() == FormularSeitenTabelle::ReturnForm
            && !page->content().isEmpty() && ownerAsks(page->owner(), owner))
            return true;
    }
    return false;
}

bool FormularTypeBase::getMaxMZIUeberschritten(const QString& code, int, int& number, const QString&) const
{
    const unsigned limit = s_repetitionLimit ? s_repetitionLimit(code) : 0;
    return limit > 0 && number > 0 && unsigned(number) > limit;
}

void FormularTypeBase::setRepetitionLimit(RepetitionLimit limit)
{
    s_repetitionLimit = limit;
}

bool FormularTypeBase::check(int number, int, int) const
{
    const FormularSeite* page = findPage(Identifikator(number, 0, BesitzerBeide, 0, 0, 0));
    return page && !page->content().isEmpty();
}

const FormularSeite* FormularTypeBase::findPage(const Identifikator& id) const
{
    for (const FormularSeite* page : allPages() + madePages()) {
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
    // The pages show what follows from the values too (the person list, the
    // computation's derived fields), as it is now.
    steuer->UpdateAll();
    const PersonenList* persons = PN(slot, 0);
    m_withSpouse = persons->getPerson(1) != nullptr;
    const bool incomeTax = steuer->programMode() & PROGRAM_MODE::EST_MODUL_FREIBETRAG;
    // Marital status, religion and the refund's account belong to the
    // income-tax returns; a VAT or trade-tax return names the business.
    m_headLines = incomeTax ? QStringList() : CaseFormContent::companyLines(*steuer);
    if (m_headLines.isEmpty())
        m_headLines = CaseFormContent::personLines(*persons, BesitzerBeide);
    if (incomeTax)
        m_headLines += CaseFormContent::personalDataLines(*steuer, catalog, m_withSpouse);
    // The reduction application is for the year after the case's, the year
    // of its computation (the next-year computation).
    const bool reduction = steuer->programMode() & PROGRAM_MODE::FREIBETRAG;
    m_title = reduction   ? QStringLiteral("Antrag auf Lohnsteuer-Ermäßigung %1").arg(steuer->taxYear() + 1)
              : incomeTax ? QStringLiteral("Einkommensteuererklärung %1").arg(steuer->taxYear())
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
            page.m_content = contentOf(row, dlgPath, binding.owner);
            m_forms.append(page);
        }
    }
    // In the table's order, which follows the official forms.
    QHash<int, int> position;
    for (int i = 0; i < table.rows().size(); ++i)
        position.insert(table.rows().at(i).number, i);
    std::stable_sort(m_forms.begin(), m_forms.end(), [&position](const FormularSeite& a, const FormularSeite& b) {
        return position.value(a.number()) < position.value(b.number());
    });
    for (const FormularSeitenTabelle::Row& row : table.rows()) {
        if (row.annexModes & steuer->programMode())
            m_annexes[2].insertAnlage(row.number, nullptr, 0);
        if (!personSeiten().contains(row.source))
            continue;
        for (FormularSeite* annexes : {&m_annexes[0], &m_annexes[1]}) {
            if (!makePage(row.number, annexes->owner()).content().isEmpty())
                annexes->insertAnlage(row.number, nullptr, 0);
        }
    }
    // Made last: the overviews list the pages above.
    for (const FormularSeitenTabelle::Row& row : table.rows()) {
        const BesitzerType owner = row.source == QLatin1String("overview:1")   ? BesitzerMann
                                   : row.source == QLatin1String("overview:2") ? BesitzerFrau
                                   : row.source == QLatin1String("overview:3") || row.source == QLatin1String("checklist")
                                       ? BesitzerBeide
                                       : BesitzerKeiner;
        if (owner != BesitzerKeiner && (owner != BesitzerFrau || m_withSpouse))
            m_made.push_back(makePage(row.number, owner));
    }
}

QHash<QString, FormularType::PersonSeite>& FormularType::personSeiten()
{
    static QHash<QString, PersonSeite> makers;
    return makers;
}

void FormularType::registerPersonSeite(const QString& source, const PersonSeite& maker)
{
    personSeiten().insert(source, maker);
}

QList<const FormularSeite*> FormularType::madePages() const
{
    QList<const FormularSeite*> pages;
    for (const FormularSeite& page : m_made)
        pages.append(&page);
    return pages;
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
    page.m_content = contentOf(*row, page.m_dlgPath, owner);
    return page;
}

FormDocumentForm FormularType::contentOf(const FormularSeitenTabelle::Row& row, const QString& dlgPath,
                                         BesitzerType owner) const
{
    if (row.source == QLatin1String("checklist"))
        return checklist();
    if (const PersonSeite maker = personSeiten().value(row.source)) {
        FormDocumentForm form = maker(m_slot, owner);
        form.title = row.title;
        return form;
    }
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
    form.group = row.officialForm;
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
    // Each page that holds something, with the official form it belongs to
    // (or what else it is) and how its entries came.
    FormDocumentForm form;
    for (const FormularSeite* page : allPages()) {
        if (!ownerShownIn(page->owner(), besitzer) || page->content().isEmpty())
            continue;
        const QString group = page->content().group;
        const QString what = !group.isEmpty()                                   ? group
                             : page->kind() == FormularSeitenTabelle::Computation ? QStringLiteral("Berechnung")
                                                                                  : QStringLiteral("Übersicht");
        const QString state = entriesState(page->dlgPath());
        form.rows.append({false, page->title(), state.isEmpty() ? what : what + QStringLiteral(" – ") + state});
    }
    return form;
}

QString FormularType::entriesState(const QString& dlgPath) const
{
    const FormBinding binding = dlgPath.isEmpty() ? FormBinding() : m_catalog.bind(dlgPath);
    Steuer* steuer = binding.isValid() && !binding.recordPath.isEmpty() ? GetSteuerPtr(m_slot) : nullptr;
    const DatenBase* record = steuer ? steuer->GetDB(binding.recordPath) : nullptr;
    if (!record)
        return QString();
    switch (record->getEditingStatus(0, false)) {
    case DatenBase::Entered: return QStringLiteral("eingegeben");
    case DatenBase::TakenOver: return QStringLiteral("übernommen");
    case DatenBase::Generated: return QStringLiteral("vorbelegt");
    default: return QString();
    }
}

FormDocumentForm FormularType::checklist() const
{
    FormDocumentForm form;
    form.title = QStringLiteral("Checkliste für den Ausdruck");
    form.rows.append({true, QStringLiteral("Ausgedruckte Formulare"), QString()});
    const int formsFrom = form.rows.size();
    for (const FormularSeite* page : allPages()) {
        if (page->kind() == FormularSeitenTabelle::ReturnForm && !page->content().isEmpty())
            form.rows.append({false, page->title(), QStringLiteral("\u2610")});
    }
    if (form.rows.size() == formsFrom)
        form.rows.append({false, QStringLiteral("Noch kein Formular enthält Angaben."), QString()});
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
