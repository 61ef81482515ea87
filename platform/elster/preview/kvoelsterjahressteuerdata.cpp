#include "elster/preview/kvoelsterjahressteuerdata.h"

#include "core/case/steuer.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "gui/print/epa.h"
#include "interview/caseformcontent.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"
#include "interview/recorddef.h"

kvoElsterJahressteuerData::kvoElsterJahressteuerData(ProjektIndex slot, int besitzer, const QStringList& dlgPaths,
                                                     bool authentifiziert, bool besitzerDaten, bool vollstaendig,
                                                     bool beideAbgabe, const ElsterAPI::SteuerbescheidRequest& request,
                                                     const FormCatalog& catalog)
    : m_slot(slot), m_besitzer(besitzer), m_dataType(EPA_::Einkommensteuer), m_authentifiziert(authentifiziert),
      m_besitzerDaten(besitzerDaten), m_vollstaendig(vollstaendig), m_beideAbgabe(beideAbgabe), m_request(request)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    m_taxYear = steuer->taxYear();
    m_document.title = QStringLiteral("Einkommensteuererklärung %1").arg(m_taxYear);
    m_document.remark = QStringLiteral("Die Daten der Erklärung, wie der Fall sie enthält; keine Übermittlung an das Finanzamt.");
    const PersonenList* persons = PN(slot, 0);
    m_document.headLines = CaseFormContent::personLines(*persons, besitzer);
    takePersons(*persons, besitzer);
    for (const QString& dlgPath : dlgPaths) {
        const FormBinding binding = catalog.bind(dlgPath);
        if (!binding.isValid() || binding.recordPath.isEmpty())
            continue;
        FormDocumentForm form;
        form.title = CaseFormContent::title(binding, persons->getPerson(1) != nullptr);
        form.rows = CaseFormContent::rows(*steuer, catalog, binding);
        if (!form.rows.isEmpty()) {
            m_document.forms.append(form);
            m_dlgPaths.append(dlgPath);
        }
        for (const CaseFormContent::StoredField& stored : CaseFormContent::storedFields(*steuer, catalog, binding)) {
            if (!stored.field->derived)
                m_values.insert(binding.recordPath + QLatin1Char('\\') + stored.item->name, stored.value.toStorageText());
        }
    }
}

kvoElsterJahressteuerData::kvoElsterJahressteuerData(ProjektIndex slot, int besitzer, const QStringList& dlgPaths,
                                                     bool authentifiziert, bool besitzerDaten, bool vollstaendig,
                                                     bool beideAbgabe, const ElsterAPI::SteuerbescheidRequest& request)
    : kvoElsterJahressteuerData(slot, besitzer, dlgPaths, authentifiziert, besitzerDaten, vollstaendig, beideAbgabe,
                                request, FormCatalog::instance())
{
}

kvoElsterJahressteuerData::kvoElsterJahressteuerData(const QList<ElsterAPI::JahressteuerData>& records,
                                                     ProjektIndex slot, int besitzer)
    : m_slot(slot), m_besitzer(besitzer), m_dataType(EPA_::Einkommensteuer), m_vollstaendig(true)
{
    for (const ElsterAPI::JahressteuerData& record : records) {
        m_taxYear = record.jahr;
        if (!record.steuernummer.isEmpty())
            m_steuernummer = record.steuernummer;
        if (!record.idnr.isEmpty())
            m_holderIdNr = TaxOfficeReceipt::normalizedIdNr(record.idnr);
        if (!record.personen.isEmpty())
            m_persons.clear();
        for (const auto& person : record.personen)
            m_persons.append({TaxOfficeReceipt::normalizedIdNr(person.first), person.second.simplified()});
        for (auto it = record.werte.begin(); it != record.werte.end(); ++it)
            m_values.insert(it.key(), it.value());
    }
    m_beideAbgabe = m_persons.size() > 1;
    m_document.title = QStringLiteral("Einkommensteuererklärung %1").arg(m_taxYear);
    m_document.remark = QStringLiteral("Die Daten der Erklärung aus einer Datei; keine Werte des Falls.");
    for (const auto& person : m_persons)
        m_document.headLines.append(QStringLiteral("%1, Identifikationsnummer %2").arg(person.second, person.first));
    if (!m_steuernummer.isEmpty())
        m_document.headLines.append(QStringLiteral("Steuernummer %1").arg(m_steuernummer));
    if (!m_persons.isEmpty())
        m_lastName = m_persons.first().second.section(QLatin1Char(' '), -1);
    // One form per record path: "<record>\\<field>".
    QMap<QString, FormDocumentForm> forms;
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        const int split = it.key().lastIndexOf(QLatin1Char('\\'));
        FormDocumentForm& form = forms[split < 0 ? QString() : it.key().left(split)];
        form.rows.append({false, it.key().mid(split + 1), it.value()});
    }
    for (auto it = forms.begin(); it != forms.end(); ++it) {
        it->title = it.key();
        m_document.forms.append(*it);
    }
}

kvoElsterJahressteuerData::kvoElsterJahressteuerData(ProjektIndex slot, int dataType, const QString& title,
                                                     const FormDocumentForm& form, const QMap<QString, QString>& values)
    : m_slot(slot), m_besitzer(1), m_dataType(dataType), m_authentifiziert(true), m_vollstaendig(true),
      m_values(values)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    m_taxYear = steuer->taxYear();
    m_document.title = title;
    m_document.remark = QStringLiteral("Die Daten der Anmeldung, wie der Fall sie enthält.");
    const PersonenList* persons = PN(slot, 0);
    m_document.headLines = CaseFormContent::personLines(*persons, m_besitzer);
    takePersons(*persons, m_besitzer);
    if (!m_steuernummer.isEmpty())
        m_document.headLines.append(QStringLiteral("Steuernummer %1").arg(m_steuernummer));
    if (!form.rows.isEmpty())
        m_document.forms.append(form);
}

void kvoElsterJahressteuerData::takePersons(const PersonenList& persons, int besitzer)
{
    const Person* taxpayer = persons.getPerson(0);
    const Person* spouse = persons.getPerson(1);
    for (const Person* person : {besitzer != 2 ? taxpayer : nullptr, besitzer != 1 ? spouse : nullptr}) {
        if (person)
            m_persons.append({TaxOfficeReceipt::normalizedIdNr(person->getIdNr()),
                              QStringList{person->getVorname(), person->getNachname()}.join(QLatin1Char(' ')).simplified()});
    }
    const Person* holder = besitzer == 2 ? spouse : taxpayer;
    m_holderIdNr = holder ? TaxOfficeReceipt::normalizedIdNr(holder->getIdNr()) : QString();
    m_steuernummer = HortelPersonInfo::getPersonInfo(besitzer == 2 ? 1 : 0, m_slot).steuernummer;
    if (taxpayer && besitzer != 2)
        m_lastName = taxpayer->getNachname();
    if (spouse && besitzer != 1 && m_lastName.isEmpty())
        m_lastName = spouse->getNachname();
}

QStringList kvoElsterJahressteuerData::formsWithData(ProjektIndex slot, int besitzer, const FormCatalog& catalog)
{
    return CaseFormContent::formsWithData(slot, besitzer, catalog);
}

QStringList kvoElsterJahressteuerData::formsWithData(ProjektIndex slot, int besitzer)
{
    return formsWithData(slot, besitzer, FormCatalog::instance());
}

QString kvoElsterJahressteuerData::fileBaseName() const
{
    const QString kind = m_dataType == EPA_::UStVoranmeldung           ? QStringLiteral("UStVoranmeldung")
                         : m_dataType == EPA_::Dauerfristverlaengerung ? QStringLiteral("Dauerfristverlaengerung")
                                                                       : QStringLiteral("Einkommensteuererklaerung");
    QString name = kind + QString::number(m_taxYear);
    if (!m_lastName.isEmpty())
        name += QLatin1Char('_') + m_lastName;
    return name;
}
