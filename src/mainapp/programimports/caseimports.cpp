#include "mainapp/programimports/caseimports.h"

#include "core/data/datentyp.h"
#include "mainapp/programimports/importwizard.h"
#include "mainapp/programimports/journalmerge.h"
#include "mainapp/programimports/sourcecase.h"

#include "accounts/konten/auswertung.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/eurotype.h"
#include "core/project/programmode.h"
#include "gui/application/vncommonapplication.h"
#include "interview/fieldcheck.h"
#include "interview/casevaluesstep.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/personenlist.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/message/message.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"
#include "core/text/stringhelper.h"

#include <QCheckBox>
#include <algorithm>
#include <QDateEdit>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kCaseFilter = QStringLiteral("Falldateien (*.*)");

// One value a case import writes: the target's data path and the value.
struct CaseValue
{
    QString path;
    DatenTyp value;
};

// The catalogue's field of a value's data path; null for none.
const FieldDef* fieldOf(const QString& path, const RecordDef** record)
{
    const int split = path.lastIndexOf(QLatin1Char('\\'));
    *record = FormCatalog::instance().record(path.left(split));
    return *record ? (*record)->fieldOfValue(path.mid(split + 1)) : nullptr;
}

// The form and caption of a value's field, for the summary ("Selbständige
// Arbeit: Gewinn (Verlust mit Minus)").
QString captionOf(const QString& path)
{
    const RecordDef* record = nullptr;
    const FieldDef* field = fieldOf(path, &record);
    if (!field)
        return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    for (const auto& form : FormCatalog::instance().forms()) {
        if (form->recordPath == record->path)
            return form->title + QStringLiteral(": ") + field->caption;
    }
    return field->caption;
}

QString shown(const QString& path, const DatenTyp& value)
{
    const RecordDef* record = nullptr;
    const FieldDef* field = fieldOf(path, &record);
    return field ? FieldCheck::shownText(*field, value) : value.toQString();
}

// An import from a case file of another mode: the values it gives, taken
// from the case in the spare slot while the wizard runs.
class CaseValuesSource : public ProgramImportSource
{
public:
    CaseValuesSource(quint32 modes, const QString& kind) : m_modes(modes), m_kind(kind) {}

    QString fileFilter() const override { return kCaseFilter; }
    QString read(const QString& path, QWidget* parent) override
    {
        m_values.clear();
        m_source = std::make_unique<SourceCase>(path, m_modes, m_kind, parent);
        QString reason = m_source->error();
        if (reason.isEmpty())
            reason = collect(*m_source, parent);
        if (reason.isEmpty() && m_values.isEmpty() && !hasOtherData())
            reason = QStringLiteral("Die Datei \"%1\" enthält nichts, was übernommen werden kann.").arg(QFileInfo(path).fileName());
        m_name = QFileInfo(path).fileName();
        if (!reason.isEmpty())
            m_source.reset();
        return reason;
    }
    QStringList summary() const override
    {
        QStringList lines;
        for (const CaseValue& value : m_values)
            lines << QStringLiteral("%1: %2").arg(captionOf(value.path), shown(value.path, value.value));
        return lines;
    }
    bool write(QString* message) override
    {
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        if (!steuer || !m_source || !writeOther(*steuer)) {
            *message = QStringLiteral("Es wurde nichts übernommen.");
            m_source.reset();
            return false;
        }
        for (const CaseValue& value : m_values)
            steuer->setValue(value.path, value.value);
        steuer->UpdateAll();
        steuer->SetSichernNoetig();
        *message = QStringLiteral("Die Daten aus \"%1\" wurden übernommen. Bitte kontrollieren Sie sie in den "
                                  "Eingabemasken.")
                       .arg(m_name);
        m_source.reset();
        return true;
    }

    bool undoable() const override { return !hasOtherData(); }

protected:
    // The values from the source; empty when they can be taken, else why
    // not.
    virtual QString collect(const SourceCase& source, QWidget* parent) = 0;
    // Data besides the values (tables); false when writing them failed.
    virtual bool hasOtherData() const { return false; }
    virtual bool writeOther(Steuer&) { return true; }

    QList<CaseValue> m_values;
    std::unique_ptr<SourceCase> m_source;

private:
    quint32 m_modes;
    QString m_kind;
    QString m_name;
};

int runCaseImport(const QString& title, CaseValuesSource& source)
{
    return runProgramImport(vnCommonApplication::appMainWidget(false), title, QString(), source);
}

// The sum of an amount field over the records of a case below a path.
EuroType sumOf(const DatenBase& root, const QString& field)
{
    EuroType sum(0.0);
    root.forEachValue([&](const QString& path, const DatenTyp& value) {
        if (path.endsWith(QLatin1Char('\\') + field))
            sum = EuroType::fromCents(sum.cents() + EuroType(value.toDouble()).cents());
        return true;
    });
    return sum;
}

// An extension module's case: the sum of one of its amounts into a field
// of the income-tax return.
class ModuleSumSource : public CaseValuesSource
{
public:
    ModuleSumSource(PROGRAM_MODE mode, const QString& kind, const QString& field, const QString& target)
        : CaseValuesSource(quint32(mode), kind), m_field(field), m_target(target)
    {
    }

protected:
    QString collect(const SourceCase& source, QWidget*) override
    {
        const EuroType sum = sumOf(*source.steuer(), m_field);
        if (sum.cents() > 0)
            m_values.append({m_target, DatenTyp::amount(sum.toDouble())});
        return QString();
    }

private:
    QString m_field;
    QString m_target;
};

// The profit of a profit determination into the income-tax return.
class ProfitSource : public CaseValuesSource
{
public:
    ProfitSource() : CaseValuesSource(quint32(PROGRAM_MODE::EUE), QStringLiteral("eine Einnahmen-Überschuss-Rechnung")) {}

protected:
    QString collect(const SourceCase& source, QWidget* parent) override
    {
        KontoGlobal* accounts = GetKontoGlobal(source.slot(), false);
        if (!accounts || !accounts->GetDBConnectKonto_Ptr())
            return QStringLiteral("Die Einnahmen-Überschuss-Rechnung enthält keine Buchführung.");
        const EuroType profit = Auswertung(*accounts->GetDBConnectKonto_Ptr(), accounts->getSteuerjahr()).euer().gewinn;
        const QVector<KVO::SelectionMessageButton<int>> kinds{
            {0, QPixmap(), QStringLiteral("Gewerbebetrieb"), QStringLiteral("Anlage G")},
            {1, QPixmap(), QStringLiteral("Selbständige Arbeit"), QStringLiteral("Anlage S")},
            {2, QPixmap(), QStringLiteral("Land- und Forstwirtschaft"), QStringLiteral("Anlage L")}};
        const int kind = KvoServices::runSelectionMessage<int>(
            parent, QStringLiteral("Gewinn übernehmen"),
            QStringLiteral("Der Gewinn der Einnahmen-Überschuss-Rechnung beträgt %1 €. Zu welchen Einkünften gehört er?")
                .arg(profit.getText(2, EuroType::Grouped)),
            kinds, KVO::DialogButton::Cancel, QString());
        if (kind < 0)
            return QStringLiteral("Es wurde keine Einkunftsart gewählt.");
        QString person = QStringLiteral("[M]");
        const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
        if (persons && persons->beideEintragenFuerAbgabe()) {
            const int chosen = KvoServices::runSelectionMessage<int>(
                parent, QStringLiteral("Gewinn übernehmen"), QStringLiteral("Wessen Gewinn ist es?"),
                {{0, QPixmap(), QStringLiteral("Steuerpflichtige Person"), QString()},
                 {1, QPixmap(), QStringLiteral("Ehegatte / Lebenspartner"), QString()}},
                KVO::DialogButton::Cancel, QString());
            if (chosen < 0)
                return QStringLiteral("Es wurde keine Person gewählt.");
            person = chosen == 1 ? QStringLiteral("[F]") : person;
        }
        static const char* const paths[] = {"G_%1\\G0001_\\g1_Gewinn", "S_%1\\S0001_\\s1_Gewinn", "L_%1\\L0001_\\l1_Gewinn"};
        m_values.append({QString::fromLatin1(paths[kind]).arg(person), DatenTyp::amount(profit.toDouble())});
        return QString();
    }
};

// The accounts database of a profit determination into a business case's.
class AccountsSource : public CaseValuesSource
{
public:
    AccountsSource() : CaseValuesSource(quint32(PROGRAM_MODE::EUE), QStringLiteral("eine Einnahmen-Überschuss-Rechnung")) {}

    QStringList summary() const override
    {
        KontoDB* db = sourceDb();
        if (!db)
            return {};
        return {QStringLiteral("Buchführung mit %1 Konten und %2 Buchungen; sie ersetzt die Buchführung dieses Falls.")
                    .arg(db->value(QStringLiteral("SELECT COUNT(*) FROM eurKontenplan")).toInt())
                    .arg(db->value(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht")).toInt())};
    }

protected:
    QString collect(const SourceCase&, QWidget*) override
    {
        return sourceDb() ? QString() : QStringLiteral("Die Einnahmen-Überschuss-Rechnung enthält keine Buchführung.");
    }
    bool hasOtherData() const override { return sourceDb() != nullptr; }
    bool writeOther(Steuer&) override
    {
        KontoGlobal* target = GetKontoGlobal(ProjektIndex::activeIndex(), true);
        KontoDB* db = target ? target->GetDBConnectKonto_Ptr() : nullptr;
        return db && sourceDb() && db->replaceRowsFrom(*sourceDb());
    }

private:
    KontoDB* sourceDb() const
    {
        KontoGlobal* accounts = m_source ? GetKontoGlobal(m_source->slot(), false) : nullptr;
        return accounts ? accounts->GetDBConnectKonto_Ptr() : nullptr;
    }
};

// The bookkeeping of a profit determination in the spare slot and this
// case's; empty when both have one, else why not.
QString bothBookkeepings(const SourceCase& source, KontoGlobal** from, KontoGlobal** into)
{
    *from = GetKontoGlobal(source.slot(), false);
    if (!*from || !(*from)->GetDBConnectKonto_Ptr() || (*from)->getKontenplanName().isEmpty())
        return QStringLiteral("Die Einnahmen-Überschuss-Rechnung enthält keine Buchführung.");
    *into = GetKontoGlobal(ProjektIndex::activeIndex(), true);
    if (!*into || !(*into)->bookkeeping())
        return QStringLiteral("Die Buchführung dieses Falls ist nicht verfügbar.");
    return QString();
}

// The bookings of another profit determination into this one's journal.
class BookingsSource : public CaseValuesSource
{
public:
    BookingsSource() : CaseValuesSource(quint32(PROGRAM_MODE::EUE), QStringLiteral("eine Einnahmen-Überschuss-Rechnung")) {}

    QStringList summary() const override { return m_merge ? m_merge->summary() : QStringList(); }
    QStringList refusals() const override { return m_merge ? m_merge->refusals() : QStringList(); }

protected:
    QString collect(const SourceCase& source, QWidget*) override
    {
        m_merge.reset();
        KontoGlobal* from = nullptr;
        KontoGlobal* into = nullptr;
        const QString reason = bothBookkeepings(source, &from, &into);
        if (!reason.isEmpty())
            return reason;
        m_merge = std::make_unique<JournalMerge>(*from, *into);
        if (m_merge->count() == 0 && m_merge->refusals().isEmpty())
            return QStringLiteral("Die Einnahmen-Überschuss-Rechnung enthält keine Buchungen, die noch nicht im "
                                  "Journal stehen.\n%1")
                .arg(m_merge->summary().mid(1).join(QLatin1Char('\n')));
        return QString();
    }
    bool hasOtherData() const override { return m_merge != nullptr; }
    bool writeOther(Steuer&) override { return m_merge && m_merge->apply(); }

private:
    std::unique_ptr<JournalMerge> m_merge;
};

// The parts of another profit determination that its partial import takes:
// the company data (the values below "Kont_[M]\Stamm001_", the business
// data "Kont_[M]\Stamm001_[0]" and the tax office's "Kont_[M]\Ad0031_[0]"), the accounts and templates this case
// lacks (the same number, the same name), and the bookings of a period,
// joined as the bookings import joins them.
class PartialProfitSource : public CaseValuesSource
{
public:
    PartialProfitSource() : CaseValuesSource(quint32(PROGRAM_MODE::EUE), QStringLiteral("eine Einnahmen-Überschuss-Rechnung")) {}

    struct Parts
    {
        bool masterData = true;
        bool chart = true;
        bool bookings = true;
        QDate from;
        QDate to;
    };

    ProgramImportPage* choicePage(QWidget* wizard) override;
    // Works out what the parts take; empty when there is something, else why not.
    QString choose(const Parts& parts);

    QStringList summary() const override
    {
        QStringList lines = CaseValuesSource::summary();
        if (m_parts.chart)
            lines << QStringLiteral("%1 Konten und %2 Buchungsvorlagen, die dieser Fall noch nicht hat.")
                         .arg(StringHelper::getNumWithFlags(m_accounts.size(), StringHelper::GermanForm), StringHelper::getNumWithFlags(m_templates.size(), StringHelper::GermanForm));
        if (m_merge)
            lines << m_merge->summary();
        return lines;
    }
    QStringList refusals() const override { return m_merge ? m_merge->refusals() : QStringList(); }

protected:
    QString collect(const SourceCase& source, QWidget*) override
    {
        m_merge.reset();
        KontoGlobal* from = nullptr;
        KontoGlobal* into = nullptr;
        return bothBookkeepings(source, &from, &into);
    }
    // What is chosen is worked out on the parts page.
    bool hasOtherData() const override { return true; }
    bool writeOther(Steuer&) override
    {
        KontoDB* db = target();
        if (!db)
            return false;
        KontoDB::Transaction transaction(*db);
        return addRows(*db) && (!m_merge || m_merge->apply()) && transaction.commit();
    }

private:
    static KontoDB* target()
    {
        KontoGlobal* into = GetKontoGlobal(ProjektIndex::activeIndex(), true);
        return into ? into->bookkeeping() : nullptr;
    }
    // The source's rows of a table that this case lacks by the column.
    QVector<QVariantList> missingRows(const KontoDB& into, const QString& table, const QString& columns,
                                      const QString& key) const
    {
        KontoDB* from = GetKontoGlobal(m_source->slot(), false)->GetDBConnectKonto_Ptr();
        QSqlQuery present(into.database());
        QSet<QString> have;
        if (into.exec(present, QStringLiteral("SELECT %1 FROM %2").arg(key, table)))
            while (present.next())
                have.insert(present.value(0).toString());
        QVector<QVariantList> rows;
        QSqlQuery query(from->database());
        if (!from->exec(query, QStringLiteral("SELECT %1, %2 FROM %3").arg(key, columns, table)))
            return rows;
        while (query.next()) {
            if (have.contains(query.value(0).toString()))
                continue;
            QVariantList row;
            for (int i = 1; i < query.record().count(); ++i)
                row << query.value(i);
            rows << row;
        }
        return rows;
    }
    bool insert(KontoDB& db, const QString& table, const QString& columns, const QVector<QVariantList>& rows) const
    {
        QStringList marks;
        for (int i = columns.count(QLatin1Char(',')); i >= 0; --i)
            marks << QStringLiteral("?");
        for (const QVariantList& row : rows) {
            QSqlQuery query(db.database());
            if (!db.exec(query, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(QLatin1Char(','))), row))
                return false;
        }
        return true;
    }
    bool addRows(KontoDB& db) const
    {
        return insert(db, QStringLiteral("eurKontenplan"), kAccountColumns, m_accounts)
            && insert(db, QStringLiteral("eurBuchungsvorlage"), kTemplateColumns, m_templates);
    }

    static const QString kAccountColumns;
    static const QString kTemplateColumns;
    Parts m_parts;
    QVector<QVariantList> m_accounts;
    QVector<QVariantList> m_templates;
    std::unique_ptr<JournalMerge> m_merge;
};

const QString PartialProfitSource::kAccountColumns =
    QStringLiteral("Nummer, Bezeichnung, Art, Kategorie, Kennzahl, Steuerschluessel, Aktiv, Eigen");
// Without the id: a template gets a new one here.
const QString PartialProfitSource::kTemplateColumns = QStringLiteral(
    "Bezeichnung, Konto, Gegenkonto, Betrag, Steuerschluessel, Buchungstext, Intervall, Naechste, Ende, Ausfuehrung");

QString PartialProfitSource::choose(const Parts& parts)
{
    m_parts = parts;
    m_values.clear();
    m_accounts.clear();
    m_templates.clear();
    m_merge.reset();
    KontoDB* db = target();
    if (!m_source || !db)
        return QStringLiteral("Die Buchführung dieses Falls ist nicht verfügbar.");
    if (parts.masterData) {
        // The company's records, the profit determination's own "Betriebsdaten" among them.
        static const QStringList kMasterRecords{QStringLiteral("Kont_[M]\\Stamm001_\\"),
                                                QStringLiteral("Kont_[M]\\Stamm001_[0]\\"),
                                                QStringLiteral("Kont_[M]\\Ad0031_[0]\\")};
        m_source->steuer()->forEachValue([this](const QString& path, const DatenTyp& value) {
            const bool master = std::any_of(kMasterRecords.begin(), kMasterRecords.end(),
                                            [&path](const QString& record) { return path.startsWith(record); });
            if (master && !value.isEmptyValue())
                m_values.append({path, value});
            return true;
        });
    }
    if (parts.chart) {
        m_accounts = missingRows(*db, QStringLiteral("eurKontenplan"), kAccountColumns, QStringLiteral("Nummer"));
        m_templates = missingRows(*db, QStringLiteral("eurBuchungsvorlage"), kTemplateColumns, QStringLiteral("Bezeichnung"));
    }
    if (parts.bookings) {
        // The bookings on accounts this import adds pass the chart's check:
        // the accounts are there while the merge looks (and go again).
        KontoDB::Transaction trial(*db);
        if (addRows(*db))
            m_merge = std::make_unique<JournalMerge>(*GetKontoGlobal(m_source->slot(), false),
                                                     *GetKontoGlobal(ProjektIndex::activeIndex(), true), parts.from, parts.to);
    }
    if (m_values.isEmpty() && m_accounts.isEmpty() && m_templates.isEmpty() && (!m_merge || (m_merge->count() == 0 && m_merge->refusals().isEmpty())))
        return QStringLiteral("Die gewählten Teile enthalten nichts, was dieser Fall noch nicht hat.");
    return QString();
}

// The parts page of the partial import.
class ProfitPartsPage : public ProgramImportPage
{
public:
    ProfitPartsPage(PartialProfitSource& source, QWidget* parent)
        : ProgramImportPage(ProgramImportWizard::ProfitPartsPage, 0, parent), m_source(source)
    {
        setTitleText(QStringLiteral("Teile wählen"));
        const int year = CaseFileVersion::kTaxYear;
        m_masterData = box(QStringLiteral("stammdaten"), QStringLiteral("Stammdaten des Unternehmens"));
        m_chart = box(QStringLiteral("kontenplan"), QStringLiteral("Kontenplan und Buchungsvorlagen"));
        m_bookings = box(QStringLiteral("buchungen"), QStringLiteral("Buchungen im Zeitraum"));
        m_from = dateEdit(QStringLiteral("von"), QDate(year, 1, 1));
        m_to = dateEdit(QStringLiteral("bis"), QDate(year, 12, 31));
        connect(m_bookings, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
        connect(m_bookings, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    }

    bool eingabeOk() override
    {
        PartialProfitSource::Parts parts{m_masterData->isChecked(), m_chart->isChecked(), m_bookings->isChecked(),
                                         m_from->date(), m_to->date()};
        QString reason;
        if (!parts.masterData && !parts.chart && !parts.bookings)
            reason = QStringLiteral("Bitte wählen Sie mindestens einen Teil.");
        else if (parts.bookings && parts.from > parts.to)
            reason = QStringLiteral("Der Zeitraum endet vor seinem Beginn.");
        else
            reason = m_source.choose(parts);
        if (!reason.isEmpty())
            KvoServices::Message::message(this, QStringLiteral("Hinweis"), KvoServices::MessageText(QStringLiteral("%1")).arg(reason));
        return reason.isEmpty();
    }

private:
    QCheckBox* box(const QString& name, const QString& text)
    {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        box->setChecked(true);
        replaceControlInLayout(box, name, false, 0);
        return box;
    }
    QDateEdit* dateEdit(const QString& name, const QDate& date)
    {
        auto* edit = new QDateEdit(date, this);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setDateRange(QDate(date.year(), 1, 1), QDate(date.year(), 12, 31));
        replaceControlInLayout(edit, name, false, 0);
        return edit;
    }

    PartialProfitSource& m_source;
    QCheckBox* m_masterData;
    QCheckBox* m_chart;
    QCheckBox* m_bookings;
    QDateEdit* m_from;
    QDateEdit* m_to;
};

ProgramImportPage* PartialProfitSource::choicePage(QWidget* wizard)
{
    return new ProfitPartsPage(*this, wizard);
}

// The trips of a logbook into the employee's forms.
class LogbookSource : public CaseValuesSource
{
public:
    explicit LogbookSource(bool commutingOnly)
        : CaseValuesSource(quint32(PROGRAM_MODE::FAHRTENBUCH), QStringLiteral("ein Fahrtenbuch")), m_commutingOnly(commutingOnly)
    {
    }

protected:
    QString collect(const SourceCase& source, QWidget*) override
    {
        FabuGlobal* logbook = GetFabuGlobalExternal(source.slot().slot());
        const FabuDB* db = logbook ? logbook->database() : nullptr;
        if (!db)
            return QStringLiteral("Das Fahrtenbuch enthält keine Fahrten.");
        // Art 4 and 5: to and from work; 0 to 2: business trips.
        const QString valid = QStringLiteral(" AND geloescht = 0");
        const int days = db->value(QStringLiteral("SELECT COUNT(DISTINCT DatumAbfahrt) FROM fabuFahrten WHERE Art IN (4, 5)") + valid).toInt();
        const int distance = qRound(db->value(QStringLiteral("SELECT AVG(KilometerstandAnkunft - KilometerstandAbfahrt) FROM "
                                                             "fabuFahrten WHERE Art = 4")
                                              + valid)
                                        .toDouble());
        const QString employee = QStringLiteral("N_[M]\\N0002_\\");
        if (days > 0) {
            m_values.append({employee + QStringLiteral("n2_Arbeitstage"), DatenTyp(days)});
            m_values.append({employee + QStringLiteral("n2_Entfernungskm"), DatenTyp(distance)});
        }
        if (!m_commutingOnly) {
            const qint64 km = db->value(QStringLiteral("SELECT SUM(KilometerstandAnkunft - KilometerstandAbfahrt) FROM "
                                                       "fabuFahrten WHERE Art IN (0, 1, 2)")
                                        + valid)
                                  .toLongLong();
            if (km > 0)
                m_values.append({employee + QStringLiteral("n2_Reisekosten"), DatenTyp::amount(km * 0.30)});
        }
        return QString();
    }

private:
    bool m_commutingOnly;
};

} // namespace

int importZMM2EST()
{
    ModuleSumSource source(PROGRAM_MODE::MINIJOB, QStringLiteral("ein Fall der Minijobs im Privathaushalt"),
                           QStringLiteral("zmm1_Arbeitslohn"), QStringLiteral("Hh_[M]\\Hh0001_\\hh1_Minijobs"));
    return runCaseImport(QStringLiteral("Import der Minijobs im Privathaushalt"), source);
}

int importZMZ2EST()
{
    ModuleSumSource source(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, QStringLiteral("ein Fall der Zuzahlungsbefreiung"),
                           QStringLiteral("zmz1_Zuzahlungen"), QStringLiteral("Agb_[M]\\Agb0001_\\agb1_Krankheitskosten"));
    return runCaseImport(QStringLiteral("Import der Zuzahlungen"), source);
}

int importEST2Investitionsplanung(const QString& path)
{
    QWidget* parent = vnCommonApplication::appMainWidget(false);
    const SourceCase source(path, quint32(PROGRAM_MODE::EST_MODUL), QStringLiteral("eine Einkommensteuererklärung"), parent);
    if (!source.error().isEmpty()) {
        kvoMessageHinweis(parent, KvoServices::MessageText(QStringLiteral("%1")).arg(source.error()));
        return CaseFileDeclined;
    }
    const Steuer& from = *source.steuer();
    const QString person = QStringLiteral("Aa_[M]\\Aa0001_\\");
    const QString company = QStringLiteral("Kont_[M]\\Stamm001_\\");
    const QString office = QStringLiteral("Kont_[M]\\Ad0031_[0]\\");
    const QString taxNumber = from.getValue(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide")).toQString();
    const QList<QPair<QString, DatenTyp>> values{
        {company + QStringLiteral("st1_VornameUnternehmer"), from.getValue(person + QStringLiteral("aa1_Vorname"))},
        {company + QStringLiteral("st1_NachnameUnternehmer"), from.getValue(person + QStringLiteral("aa1_Name"))},
        {company + QStringLiteral("st1_NurStrasse"), from.getValue(person + QStringLiteral("aa1_Strasse"))},
        {company + QStringLiteral("st1_Hausnummer"), from.getValue(person + QStringLiteral("aa1_Hausnummer"))},
        {company + QStringLiteral("st1_Hausnummerzusatz"), from.getValue(person + QStringLiteral("aa1_Hausnummerzusatz"))},
        {company + QStringLiteral("st1_Adressergaenzung"), from.getValue(person + QStringLiteral("aa1_Adressergaenzung"))},
        {company + QStringLiteral("st1_Postleitzahl"), from.getValue(person + QStringLiteral("aa1_Postleitzahl"))},
        {company + QStringLiteral("st1_Ort"), from.getValue(person + QStringLiteral("aa1_Wohnort"))},
        {office + QStringLiteral("ad31_Steuernummer.Beide"),
         taxNumber.isEmpty() ? from.getValue(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Mann")) : DatenTyp(taxNumber)},
        {office + QStringLiteral("ad31_Finanzamt.Beide"), from.getValue(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Finanzamt.Beide"))},
    };
    QStringList lines;
    for (const auto& value : values) {
        if (!value.second.toQString().isEmpty())
            lines << QStringLiteral("%1: %2").arg(captionOf(value.first), value.second.toQString());
    }
    if (lines.isEmpty()) {
        kvoMessageHinweis(parent, KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" enthält keine Stammdaten."))
                                      .arg(QFileInfo(path).fileName()));
        return CaseFileDeclined;
    }
    const int answer = KvoServices::Message::yesNoQuestion(
        parent, QStringLiteral("Stammdaten übernehmen"),
        KvoServices::MessageText(QStringLiteral("Aus \"%1\" werden übernommen:\n%2\n\nJetzt übernehmen?"))
            .arg(QFileInfo(path).fileName())
            .arg(lines.join(QLatin1Char('\n'))));
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (answer != KVO::DialogButton::Yes || !steuer)
        return CaseFileDeclined;
    const CaseValuesStep step;
    for (const auto& value : values)
        steuer->setValue(value.first, value.second);
    steuer->UpdateAll();
    step.record();
    return CaseFileOk;
}

int vn_eurimport(unsigned long mode, int, const QString&)
{
    if (mode == 1 || mode == 0x10000) {
        ProfitSource source;
        return runCaseImport(QStringLiteral("Gewinn aus einer Einnahmen-Überschuss-Rechnung"), source);
    }
    if (mode == 0x80 || mode == 0x100 || mode == 0x20000 || mode == 8) {
        AccountsSource source;
        return runCaseImport(QStringLiteral("Werte aus einer Einnahmen-Überschuss-Rechnung"), source);
    }
    BookingsSource source;
    return runCaseImport(QStringLiteral("Buchungen aus einer Einnahmen-Überschuss-Rechnung"), source);
}

int vn_eurTeilimportAssi(QWidget* parent)
{
    PartialProfitSource source;
    return runProgramImport(parent, QStringLiteral("Teile einer Einnahmen-Überschuss-Rechnung übernehmen"), QString(),
                            source);
}

int vn_importFabu(bool commutingOnly)
{
    LogbookSource source(commutingOnly);
    return runCaseImport(QStringLiteral("Import aus dem Fahrtenbuch"), source);
}
