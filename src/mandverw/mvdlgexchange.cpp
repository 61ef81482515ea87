#include "mandverw/mvdlgexchange.h"

#include "base/log/vnlog.h"
#include "core/case/fallinfo.h"
#include "core/case/projektindex.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/database/vndatasource.h"
#include "core/global/mandantglobal.h"
#include "core/model/datenbase.h"
#include "core/model/recordschema.h"
#include "core/model/vnpath.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/text/datehelper.h"
#include "core/text/streettext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cases/ehegattendaten.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "interview/bundesland.h"
#include "interview/familienstand.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/personenlist.h"
#include "mandverw/mvdlgdb.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QColor>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const char* const kSource = "mandverw/mvdlg";

constexpr int kDefaultProductYear = 2018;
constexpr int kTickColumn = 3;
constexpr int kIdentityRole = Qt::UserRole;
constexpr int kInvalidRole = Qt::UserRole + 1;

// A page of the exchange and where our forms keep it.
struct PagePlace
{
    const char* page;
    const char* group;
    int variant;
    // The record of our forms; the pages "Aa0020" and "Aa0030" have none of
    // their own and take the fallback.
    const char* record;
};

const PagePlace kPlaces[] = {
    {"Stamm001", "Kont", 0, "Kont_[M]\\Stamm001_"},
    {"Aa0030", "Kont", 0, nullptr},
    {"Bnr0001", "Pl", 1, "Ad_[M]\\Bnr0001_"},
    {"Bnr0001", "Pl", 2, "Ad_[M]\\Bnr0001_"},
    {"Aa0001", "Aa", 0, "Aa_[M]\\Aa0001_"},
    {"Aa0006", "Aa", 0, "Aa_[M]\\Aa0006_"},
    {"Aa0020", "Aa", 4176, nullptr},
    {"Aa0030", "Aa", 4121, nullptr},
};

// The record of "Aa0020" and "Aa0030": the fallback group's page "Ad0020",
// or "Ad0030" before product year 2016 and "Ad0031" from then on.
QString fallbackRecord(const PagePlace& place, int productYear)
{
    const QString group = QLatin1String(place.group) == QLatin1String("Kont") ? QStringLiteral("Kont") : QStringLiteral("Ad");
    const QString page = QLatin1String(place.page) == QLatin1String("Aa0020") ? QStringLiteral("Ad0020")
                         : productYear < 2016                                 ? QStringLiteral("Ad0030")
                                                                              : QStringLiteral("Ad0031");
    return group + QStringLiteral("_[M]\\") + page + QLatin1Char('_');
}

bool wanted(const PagePlace& place, bool mv2fho, bool businessPages)
{
    const QString group = QLatin1String(place.group);
    if (group == QLatin1String("Kont"))
        return !mv2fho || KVO::Project::isModiActive(0x20380);
    if (group == QLatin1String("Pl"))
        return !mv2fho || KVO::Project::isModiActive(0x4000);
    return !mv2fho || (!KVO::Project::isModiActive(0x1008) && !businessPages);
}

// The record at the path; made when asked and our forms know it, so that no
// record of a foreign shape enters the case.
DatenBase* pageRecord(Steuer* root, const QString& path, bool create)
{
    if (!root || path.isEmpty())
        return nullptr;
    if (DatenBase* record = root->GetDB(path))
        return record;
    if (!create || !RecordSchemas::find(vnPath::parse(path)))
        return nullptr;
    return root->GetDB(path, true);
}

// The state pages' code fields: a client value (the state's name) becomes
// the code in this field.
struct StateConversion
{
    const char* page;
    const char* field;
    const char* codeField;
};

const StateConversion kStateConversions[] = {
    {"Aa0001_", "_aa1_Bundesland", "_aa1_Bundesland"},
    {"Aa0006_", "_aa6_Bundesland", "_aa6_Bundesland"},
    {"Stamm001_", "st1_Bundesland", "st1_Bundesland"},
    {"Bnr0001_", "_bnr1_bundesland", "bnr1_bundesland"},
    {"Aa0030_", "aa30_AnderesBundesland", "ad30_AnderesBundesland"},
    {"Aa0030_", "ad30_AnderesBundesland", "ad30_AnderesBundesland"},
};

const StateConversion* stateConversion(const QString& page, const QString& field)
{
    for (const StateConversion& conversion : kStateConversions) {
        if (page == QLatin1String(conversion.page) && field == QLatin1String(conversion.field))
            return &conversion;
    }
    return nullptr;
}

// A variable name as the mapping may give it: letters, digits, "_" and ".".
bool isPlainVariableName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.]+$"));
    return plain.match(name).hasMatch();
}

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

// The IBAN as the client management writes it: blocks of four.
QString ibanInBlocks(const QString& iban)
{
    const QString plain = withoutBlanks(iban);
    QString blocks;
    for (int i = 0; i < plain.size(); i += 4) {
        if (i > 0)
            blocks += QLatin1Char(' ');
        blocks += plain.mid(i, 4);
    }
    return blocks;
}

// One update of the client's PersData row with the columns it has; the
// names are ours or PersData's own, the values go in bound.
void updateClientRow(const QSqlDatabase& db, const QList<QPair<QString, QVariant>>& columns, int clientNr)
{
    const QSqlRecord schema = db.record(QStringLiteral("PersData"));
    QStringList assignments;
    QVariantList values;
    for (const auto& column : columns) {
        if (schema.indexOf(column.first) < 0)
            continue;
        assignments << db.driver()->escapeIdentifier(column.first, QSqlDriver::FieldName) + QStringLiteral(" = ?");
        values << column.second;
    }
    if (assignments.isEmpty())
        return;
    values << clientNr;
    ExecSQL(db, QStringLiteral("UPDATE PersData SET %1 WHERE MandantNr = ?").arg(assignments.join(QStringLiteral(", "))),
            values);
}

struct MappingRow
{
    QString page;
    QString field;
    QString column;
    QString caption;
    QString type;
};

// One run of the exchange over the pages.
class MasterDataExchange
{
public:
    MasterDataExchange(int what, bool mv2fho, int programMode, QTableWidget* table, int productYear,
                       const QSqlDatabase& db, const QSqlRecord& client)
        : m_what(what), m_mv2fho(mv2fho), m_programMode(programMode), m_productYear(productYear), m_db(db),
          m_client(client), m_schema(db.record(QStringLiteral("PersData"))), m_clientNr(GetMandantGlobal(1)->GetMandantNr())
    {
        if (table && (what == 2 || what == 3))
            readTicks(*table);
    }

    int run(const QList<vnMVDialogLocator>& locators);
    const QList<vnMVDifferenz>& differences() const { return m_differences; }
    // The client values the case could not take: "<caption>: "<value>" – <why>".
    const QStringList& refused() const { return m_refused; }

private:
    void readTicks(const QTableWidget& table);
    void runPage(const vnMVDialogLocator& locator);
    void runRow(const vnMVDialogLocator& locator, MappingRow row);
    bool isIncoming() const { return m_what == 3 || m_what == 4; }
    // Why the case cannot hold the client's value for the row; empty when it can.
    QString problemOfClientValue(const DatenBase* page, const MappingRow& row, const Variable& variable,
                                 const QString& value) const;
    bool skipsContact(const MappingRow& row) const;
    // Column of the client row as text; empty with an assertion when the
    // row has no such column.
    QString clientValue(const QString& column) const;
    QString caseValue(DatenBase* page, const MappingRow& row, Variable** variable) const;
    bool hasColumn(const QString& column) const { return m_schema.indexOf(column) >= 0; }
    void writeColumn(const QString& column, const QString& value);
    void writeIntoCase(DatenBase* page, const MappingRow& row, const QString& value, const QString& raw);
    void writeAddressParts(const MappingRow& row, const QString& caseValue);

    int m_what;
    bool m_mv2fho;
    int m_programMode;
    int m_productYear;
    QSqlDatabase m_db;
    QSqlRecord m_client;
    QSqlRecord m_schema;
    int m_clientNr;
    int m_contact1 = 0;
    int m_contact2 = 0;
    int m_count = 0;
    std::optional<QHash<QString, bool>> m_ticks;
    QList<vnMVDifferenz> m_differences;
    QStringList m_refused;
};

void MasterDataExchange::readTicks(const QTableWidget& table)
{
    m_ticks.emplace();
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* identity = table.item(row, 0);
        const QTableWidgetItem* tick = table.item(row, kTickColumn);
        if (identity && tick)
            m_ticks->insert(identity->data(kIdentityRole).toString(), tick->checkState() == Qt::Checked);
    }
}

int MasterDataExchange::run(const QList<vnMVDialogLocator>& locators)
{
    if (m_what == 1 || isIncoming()) {
        m_contact1 = clientValue(QStringLiteral("mv1_kontaktuebernahme")).toInt();
        m_contact2 = clientValue(QStringLiteral("mv2_kontaktuebernahme")).toInt();
    }
    for (const vnMVDialogLocator& locator : locators) {
        if (locator.pageVariables)
            runPage(locator);
    }
    return m_count;
}

void MasterDataExchange::runPage(const vnMVDialogLocator& locator)
{
    vnDataSource mapping(m_db,
                         QStringLiteral("SELECT dlgname, dlgfeldname, dbfeldname, bezeichnung, typ FROM MandantenFelder "
                                        "WHERE (COALESCE(PRODUKTJAHR_AB, 0) = 0 OR PRODUKTJAHR_AB <= ?) "
                                        "AND (COALESCE(PRODUKTJAHR_BIS, 0) = 0 OR PRODUKTJAHR_BIS >= ?) "
                                        "AND dlgname = ? AND variante = ?"),
                         {locator.productYear, locator.productYear, locator.page + QLatin1Char('_'), locator.variant});
    while (mapping.fetch()) {
        const vnFields& fields = mapping.fields();
        runRow(locator, MappingRow{fields.at(0).text(), fields.at(1).text(), fields.at(2).text(), fields.at(3).text(),
                                   fields.at(4).text()});
    }
}

bool MasterDataExchange::skipsContact(const MappingRow& row) const
{
    if (m_what == 2 || m_what == 5)
        return false;
    if (row.page == QLatin1String("Aa0001_")
        && (row.field == QLatin1String("aa1_Telefon") || row.field == QLatin1String("aa1_eMail")))
        return m_contact1 == 0;
    if (row.page == QLatin1String("Aa0006_")
        && (row.field == QLatin1String("aa6_Telefon") || row.field == QLatin1String("aa6_eMail")))
        return m_contact2 == 0;
    return false;
}

QString MasterDataExchange::clientValue(const QString& column) const
{
    if (!hasColumn(column) || m_client.indexOf(column) < 0) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("Fields[dbfeldname] Datenbankfeld %1 nicht gefunden").arg(column));
        return QString();
    }
    return m_client.value(column).toString();
}

QString MasterDataExchange::caseValue(DatenBase* page, const MappingRow& row, Variable** variable) const
{
    *variable = page->getVar(row.field, QString(), false);
    if (!*variable)
        return QString();
    const DatenTyp value = (*variable)->getDatenTyp();
    // Our state fields hold the code: the client management keeps the name.
    if (const StateConversion* state = stateConversion(row.page, row.field);
        state && row.field == QLatin1String(state->codeField))
        return MapBundeslandTypeToBundeslandName(value.toInt(), true);
    if (row.type.isEmpty() || row.type == QLatin1String("UNDEF_TYPE"))
        return value.toQString();
    if (row.type == QLatin1String("DATE_TYPE"))
        return DateHelper::getString(value.toDate());
    if (row.type == QLatin1String("INT_TYPE"))
        return QString::number(value.toInt());
    if (row.type == QLatin1String("UINT_TYPE"))
        return QString::number(value.toUnsigned());
    return QString();
}

QString MasterDataExchange::problemOfClientValue(const DatenBase* page, const MappingRow& row, const Variable& variable,
                                                 const QString& value) const
{
    // State names and the marital status have conversions of their own.
    if (value.trimmed().isEmpty() || stateConversion(row.page, row.field)
        || row.field == QLatin1String("aa1_FamilienstandString"))
        return QString();
    // Every field's own check, a text's format check (postcode, IBAN ...)
    // too: the value must pass as an entry typed into the field would.
    if (const FieldDef* field = FormCatalog::instance().field(page->GetPath() + QLatin1Char('\\') + row.field)) {
        const FieldCheck::Result checked = FieldCheck::check(*field, value);
        return checked.ok ? QString() : checked.hint;
    }
    DatenTyp probe = variable.getDatenTyp();
    return probe.DatenTypFromString(value, QString()) ? QString() : QStringLiteral("Der Wert passt nicht zum Feld.");
}

void MasterDataExchange::runRow(const vnMVDialogLocator& locator, MappingRow row)
{
    DatenBase* page = locator.pageVariables;
    const QString mappedField = row.field;
    if (!isPlainVariableName(row.field)) {
        vn_logWarning(QStringLiteral("MandantenFelder: Feldname \"%1\" übergangen").arg(row.field));
        return;
    }
    if (m_programMode == 0x800 && row.field == QLatin1String("aa1_AusgeuebterBeruf"))
        return;
    if (skipsContact(row))
        return;
    if (isIncoming()
        && ((row.page == QLatin1String("Aa0001_") && row.field == QLatin1String("aa1_Mandantennummer"))
            || (row.page == QLatin1String("Stamm001_") && row.field == QLatin1String("st1_Mandantennummer")))) {
        vn_mvSetVariable(DatenTyp(clientValue(row.column)), row.field, page, true);
        return;
    }

    const QString raw = clientValue(row.column);
    QString client = raw;
    const bool taxOfficeState = row.page == QLatin1String("Aa0030_") && m_productYear > 2015
                                && row.field == QLatin1String("ad31_Bundesland.Beide");
    if (isIncoming()) {
        if (row.field == QLatin1String("ad20_binSelberKontoinhaber") && client.isEmpty())
            client = QStringLiteral("1");
        if (taxOfficeState)
            client = QString::number(MapBundeslandNameToBundeslandType(client, true));
    }

    Variable* variable = nullptr;
    QString fromCase = caseValue(page, row, &variable);
    if (!variable) {
        row.field.replace(QLatin1String("aa20_"), QLatin1String("ad20_")).replace(QLatin1String("aa30_"), QLatin1String("ad30_"));
        fromCase = caseValue(page, row, &variable);
    }
    if (m_what == 1 && !m_mv2fho && row.page == QLatin1String("Aa0020_") && row.field == QLatin1String("ad20_IBAN"))
        fromCase = ibanInBlocks(fromCase);
    if ((m_what == 1 || m_what == 5 || (m_what == 2 && !m_mv2fho)) && taxOfficeState && variable)
        fromCase = MapBundeslandTypeToBundeslandName(variable->getDatenTyp().toInt(), true);

    bool differs = client != fromCase;
    if (differs) {
        const bool whole = row.type == QLatin1String("INT_TYPE") || row.type == QLatin1String("UINT_TYPE");
        if (whole && client.isEmpty() && fromCase == QLatin1String("0")) {
            differs = false;
        } else {
            if (row.column.endsWith(QLatin1String("IdentifikationsnummerString"))
                && row.field.endsWith(QLatin1String("IdentifikationsnummerString"))) {
                client.replace(QLatin1Char('/'), QLatin1Char(' '));
                fromCase.replace(QLatin1Char('/'), QLatin1Char(' '));
                differs = client != fromCase;
            }
            const bool clientTaxNumber = row.column.endsWith(QLatin1String("SteuernummerMG"))
                                         || row.column.endsWith(QLatin1String("SteuernummerUnternehmen"));
            if (differs && clientTaxNumber && row.field.endsWith(QLatin1String("aa30_Steuernummer"))) {
                client.replace(QLatin1Char('/'), QLatin1Char(' '));
                fromCase.replace(QLatin1Char('/'), QLatin1Char(' '));
                if (fromCase == QLatin1String("Neu"))
                    fromCase.clear();
                differs = client != fromCase;
            }
            if (differs && clientTaxNumber && row.field.endsWith(QLatin1String("ad30_Steuernummer"))) {
                if (fromCase == QLatin1String("Neu"))
                    fromCase.clear();
                differs = client != fromCase;
            }
        }
    }
    // The client number always goes out as the office writes it.
    if (m_what == 5 && row.column.endsWith(QLatin1String("aa1_Mandantennummer"))
        && (row.field.endsWith(QLatin1String("aa1_Mandantennummer"))
            || row.field.endsWith(QLatin1String("st1_Mandantennummer")))) {
        fromCase = GetMandantGlobal(1)->GetMandantNummer();
        differs = true;
    }
    if (!differs)
        return;
    ++m_count;

    vnMVDifferenz difference{row.caption, client, fromCase, 1, row.page, mappedField, row.column, QString()};
    // A client value the case cannot hold (a date that does not exist) is
    // never taken, and the user reads why.
    if ((isIncoming() || (m_what == 1 && m_mv2fho)) && variable)
        difference.invalidReason = problemOfClientValue(page, row, *variable, client);
    const bool valid = difference.invalidReason.isEmpty();
    const bool ticked = m_ticks && m_ticks->value(difference.identity(), false);
    switch (m_what) {
    case 1:
        // An empty case value would only erase what the client database
        // knows: offered, but not ticked.
        difference.importFlag = valid && (m_mv2fho || !fromCase.isEmpty()) ? 1 : 0;
        m_differences.append(difference);
        break;
    case 2:
        if (ticked) {
            writeColumn(row.column, fromCase);
            writeAddressParts(row, fromCase);
        }
        break;
    case 5: writeColumn(row.column, fromCase); break;
    case 3:
    case 4:
        if (m_what == 3 && !ticked)
            break;
        if (valid)
            writeIntoCase(page, row, client, raw);
        else
            m_refused << QStringLiteral("%1: \"%2\" – %3").arg(row.caption, client, difference.invalidReason);
        break;
    default: break;
    }
}

void MasterDataExchange::writeColumn(const QString& column, const QString& value)
{
    updateClientRow(m_db, {{column, value}}, m_clientNr);
}

void MasterDataExchange::writeIntoCase(DatenBase* page, const MappingRow& row, const QString& value, const QString& raw)
{
    if (Variable* variable = page->getVar(row.field, QString(), false)) {
        if (!variable->DatenTypFromString(value) && !stateConversion(row.page, row.field))
            vn_logWarning(QStringLiteral("Mandantenstammdaten: Wert für %1 passt nicht zum Feld").arg(row.field));
    }
    const bool create = !raw.isEmpty();
    if (row.page == QLatin1String("Aa0001_") && row.field == QLatin1String("aa1_FamilienstandString")) {
        const int status = getFamilienStandFromString(raw);
        if (status >= 0)
            vn_mvSetVariable(DatenTyp(status), QStringLiteral("aa1_Familienstand"), page, create);
        else if (create)
            vn_logWarning(QStringLiteral("Mandantenstammdaten: Familienstand \"%1\" unbekannt").arg(raw));
    }
    if (const StateConversion* state = stateConversion(row.page, row.field)) {
        vn_mvSetVariable(DatenTyp(int(MapBundeslandNameToBundeslandType(raw, true))), QLatin1String(state->codeField),
                         page, create);
    }
}

void MasterDataExchange::writeAddressParts(const MappingRow& row, const QString& caseValue)
{
    QString prefix;
    if (row.page == QLatin1String("Aa0001_") && row.field == QLatin1String("aa1_StrasseHausNr"))
        prefix = QStringLiteral("mv1_");
    else if (row.page == QLatin1String("Aa0006_") && row.field == QLatin1String("aa6_Strasse"))
        prefix = QStringLiteral("mv2_");
    else if (row.page == QLatin1String("Stamm001_") && row.field == QLatin1String("st1_Strasse"))
        prefix = QStringLiteral("st1_");
    if (prefix.isEmpty())
        return;
    QString street, number, suffix, addition;
    vn_splitFullStreet(caseValue, &street, &number, &suffix, &addition);
    const QString numberAndSuffix = number.isEmpty() ? QString() : vn_mergeFullStreetNo(number, suffix);
    updateClientRow(m_db,
                    {{prefix + QStringLiteral("NurStrasse"), street},
                     {prefix + QStringLiteral("Hausnummer"), number},
                     {prefix + QStringLiteral("Hausnummerzusatz"), suffix},
                     {prefix + QStringLiteral("HausnummerUndZusatz"), numberAndSuffix},
                     {prefix + QStringLiteral("Adressergaenzung"), addition}},
                    m_clientNr);
}

void fillTable(QTableWidget* table, const QList<vnMVDifferenz>& differences)
{
    table->setColumnCount(qMax(table->columnCount(), kTickColumn + 1));
    table->setRowCount(differences.size());
    for (int row = 0; row < differences.size(); ++row) {
        const vnMVDifferenz& difference = differences.at(row);
        const QStringList texts{difference.caption, difference.clientValue, difference.caseValue};
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts.at(column));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(row, column, item);
        }
        table->item(row, 0)->setData(kIdentityRole, difference.identity());
        auto* tick = new QTableWidgetItem(QString());
        tick->setTextAlignment(Qt::AlignVCenter);
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(difference.importFlag ? Qt::Checked : Qt::Unchecked);
        if (!difference.invalidReason.isEmpty()) {
            // Shown as it stands in the client database, marked, with why it
            // stays out; the tick cannot be set.
            const QString why = QStringLiteral("Ungültig, wird nicht übernommen: %1").arg(difference.invalidReason);
            table->item(row, 1)->setText(QStringLiteral("%1 (ungültig)").arg(difference.clientValue));
            table->item(row, 1)->setForeground(QColor(0xB0, 0x00, 0x20));
            for (int column = 0; column < texts.size(); ++column)
                table->item(row, column)->setToolTip(why);
            tick->setFlags(Qt::ItemIsUserCheckable);
            tick->setToolTip(why);
            tick->setData(kInvalidRole, difference.invalidReason);
        }
        table->setItem(row, kTickColumn, tick);
    }
}

// The combined street texts of the client row, as the client management
// shows them.
QString combinedStreet(const QSqlRecord& client, const QString& prefix, bool abroadPossible)
{
    if (abroadPossible && client.value(prefix + QStringLiteral("WohntImAusland")).toInt() == 1)
        return client.value(prefix + QStringLiteral("AuslandStrasse")).toString();
    QString number, suffix;
    vn_splitFullStreetNo(client.value(prefix + QStringLiteral("HausnummerUndZusatz")).toString(), &number, &suffix);
    return vn_mergeFullStreet(client.value(prefix + QStringLiteral("NurStrasse")).toString(), number, suffix,
                              client.value(prefix + QStringLiteral("Adressergaenzung")).toString());
}

void writeCombinedStreets(const QSqlDatabase& db, const MandantGlobal& client)
{
    const std::unique_ptr<vnDataSource> source = client.GetPersDataSource(1);
    if (!source)
        return;
    const QSqlRecord row = source->record();
    const QString first = combinedStreet(row, QStringLiteral("mv1_"), true);
    const QString second = row.value(QStringLiteral("mv2_AdressdatenNichtMandant")).toInt() == 1
                               ? combinedStreet(row, QStringLiteral("mv2_"), true)
                               : first;
    const QString business = combinedStreet(row, QStringLiteral("st1_"), false);
    updateClientRow(db,
                    {{QStringLiteral("StrasseHNrMG"), first},
                     {QStringLiteral("StrasseHNrEP"), second},
                     {QStringLiteral("st1_Strasse"), business}},
                    client.GetMandantNr());
}

// userTakesClientData: the user asked for the client's data (the command
// that takes the client's master data), which brings the processing data too.
void followUp(bool mv2fho, int productYear, bool userTakesClientData)
{
    MandantGlobal* client = GetMandantGlobal(1);
    if (mv2fho) {
        // A case made by a data takeover keeps its processing data, also when
        // it is opened again later: the protocol says where it came from.
        QObject* main = vnCommonApplication::commonMainWidget();
        const int afterTakeover = main ? main->property("slotDoAfterDatenuebernameDialog").toInt() : 0;
        if (main)
            main->setProperty("slotDoAfterDatenuebernameDialog", 0);
        const Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll();
        const bool madeByTakeover = afterTakeover != 0 || (protocol && protocol->isAfterDue());
        if (!madeByTakeover || userTakesClientData)
            vn_mvTransferFallAngaben(nullptr, false);
        return;
    }
    const QString path = vn_mvGetFallPath();
    const std::unique_ptr<vnOptionsDict> properties(vnProfileFactory::build(QStringLiteral("FileProperties"), true));
    if (!path.isEmpty() && properties && vn_GetFallInfo(path, properties.get())) {
        bool number = false;
        const int major = properties->getData(QStringLiteral("MajorVersion")).toQString().toInt(&number);
        if (number && major >= 15)
            vn_mvTransferFallAngaben(properties.get(), true);
    }
    if (productYear == kDefaultProductYear && client->isConnected())
        writeCombinedStreets(*client->GetDBConnectMandant_Ptr(), *client);
}

// Without a marriage in the tax year (and no widowhood, no add-on module)
// the spouse's data go; so they do for a couple filing one return for the
// taxpayer alone.
void cleanUpSpouse()
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    PersonenList* persons = PN(slot, 0);
    Steuer* active = GetSteuerPtr(slot);
    if (!persons || !active)
        return;
    const bool married = persons->DarfDatenDesEhegattenEintragen();
    if ((!married && !persons->getVerwitwetImSteuerjahr(1) && !KVO::Project::isModiActive(0x80000))
        || (married && !persons->getBeideErklaerungenAbgabe() && persons->isStpflVeranlagung_Abgabe(4)))
        DatendesEheGattenloeschen(active, BesitzerFrau, false);
}

} // namespace

QStringList vn_mvInvalidRows(const QTableWidget& table)
{
    QStringList lines;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* caption = table.item(row, 0);
        const QTableWidgetItem* tick = table.item(row, kTickColumn);
        const QString why = tick ? tick->data(kInvalidRole).toString() : QString();
        if (caption && !why.isEmpty())
            lines << QStringLiteral("%1: %2").arg(caption->text(), why);
    }
    return lines;
}

QString vnMVDifferenz::identity() const
{
    return page + QLatin1Char('\x1f') + field + QLatin1Char('\x1f') + column;
}

QList<vnMVDialogLocator> vn_mvBuildDialogLocators(bool mv2fho, int productYear, bool create)
{
    Steuer* root = GetSteuerPtr(ProjektIndex::activeIndex());
    QList<vnMVDialogLocator> locators;
    for (const PagePlace& place : kPlaces) {
        const bool businessPages = std::any_of(locators.cbegin(), locators.cend(), [](const vnMVDialogLocator& added) {
            return added.group != QLatin1String("Aa");
        });
        if (!wanted(place, mv2fho, businessPages))
            continue;
        vnMVDialogLocator locator{QLatin1String(place.group), QLatin1String(place.page), place.variant, productYear,
                                  nullptr};
        locator.pageVariables = pageRecord(root, QLatin1String(place.record), create);
        if (!locator.pageVariables && !place.record)
            locator.pageVariables = pageRecord(root, fallbackRecord(place, productYear), create);
        locators.append(locator);
    }
    return locators;
}

bool vn_mvSetVariable(const DatenTyp& value, const QString& name, Varlist* list, bool allowCreate)
{
    if (!list)
        list = GetSteuerPtr(ProjektIndex::activeIndex());
    Variable* variable = list ? list->getVar(name, QString(), allowCreate) : nullptr;
    if (!variable)
        return false;
    const DatenTyp current = variable->getDatenTyp();
    const bool whole = current.getTyp() == DatenTyp::Int || current.getTyp() == DatenTyp::Unsigned;
    if (whole && value.isNotEmptyValue()) {
        bool number = false;
        const double given = value.isText() ? value.toQString().toDouble(&number) : value.toDouble(&number);
        if (number) {
            variable->SetValue(DatenTyp(int(std::trunc(given))));
            return true;
        }
    }
    variable->SetValue(value);
    return true;
}

int vn_mvTransferStammdaten(int what, bool mv2fho, int programMode, QTableWidget* table, int* productYear,
                            QStringList* refused)
{
    if (!(what == 4 || what == 5 || table))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("( ( what == 4 ) || ( what == 5 ) ) || table"));
    if ((what == 2 || what == 5) && mv2fho)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("( ( what == 2 ) || ( what == 5 ) ) ? !mv2fho : true"));
    if ((what == 3 || what == 4) && !mv2fho)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("( ( what == 3 ) || ( what == 4 ) ) ? mv2fho : true"));
    const int year = what == 5 || !productYear ? kDefaultProductYear : *productYear;
    // Our records exist only once they hold something: the run makes the
    // pages it reads and gives back those that stay empty, except what 4,
    // which makes them for good.
    const QList<vnMVDialogLocator> locators = vn_mvBuildDialogLocators(mv2fho, year, true);

    MandantGlobal* client = GetMandantGlobal(1);
    std::unique_ptr<vnDataSource> row = client->GetPersDataSource(1);
    if (!row) {
        vn_mvConnectMandantDb();
        row = client->GetPersDataSource(1);
    }
    int count = 0;
    if (row) {
        const QSqlRecord clientRow = row->record();
        row.reset();
        MasterDataExchange exchange(what, mv2fho, programMode, table, year, *client->GetDBConnectMandant_Ptr(),
                                    clientRow);
        count = exchange.run(locators);
        if (what == 1 && table)
            fillTable(table, exchange.differences());
        if (refused)
            *refused = exchange.refused();
        if (what != 1 || count == 0)
            followUp(mv2fho, year, what == 4);
    }
    if (what != 4) {
        // Two locators may share a record: each is given back once.
        QSet<DatenBase*> pages;
        for (const vnMVDialogLocator& locator : locators)
            pages.insert(locator.pageVariables);
        pages.remove(nullptr);
        for (DatenBase* page : pages)
            page->release();
    }
    if (what == 4)
        cleanUpSpouse();
    // The option store writes every change through and stays current: there
    // is nothing to read again.
    return count;
}
