#include "ztools/inc/export/gdp/gdpdubuchhaltung.h"

#include "core/data/datentyp.h"
#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"
#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include "accounts/konten/auswertungstabellen.h"
#include "accounts/konten/formuebernahme.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "core/case/steuer.h"
#include "core/database/vndatasource.h"
#include "core/model/datenbase.h"
#include "core/text/bufferedtextwriter.h"
#include "interview/postleitzahl.h"
#include "taxcalc/business/vatreturn.h"

#include <QMap>

namespace {

enum Table { Firmenstammblatt, Kontenplan, Buchungsliste, SuSaliste, Sachkonten, Umsatzsteuer };

const GdpduColumn col(const char* name, const char* type, const char* field, GdpduForm form)
{
    return {QLatin1String(name), QLatin1String(type), QLatin1String(field), form, {}};
}

// The last two digits of the bookkeeping's tax year; "18" without one.
QString yearSuffix()
{
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    return accounts ? QString::number(accounts->getSteuerjahr()).right(2) : QStringLiteral("18");
}

int writeSingleRecord(GdpduExportSelection& selection, GdpduProgress& progress, vnDomDocumentExportTree& tree,
                      const QString& stem, const QString& suffix, const QString& names, const QString& types,
                      const QString& record)
{
    const QString fileName = stem + suffix + QStringLiteral(".txt");
    const int written = GdpduTableFileWriter::bookkeeping().write(
        selection, fileName, names,
        [&](BufferedTextWriter& out) {
            out.write(record);
            out.write('\n');
            return out.ok();
        },
        progress);
    appendGdpduTable(tree, fileName, stem, stem, names, types);
    return written;
}

// The business's master data, the currency, the kind of profit
// determination and the chart of accounts in one record.
QString firmenstammblatt()
{
    QStringList fields;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    DatenBase* master = steuer ? steuer->Kont()->GetStamm001_Ptr(0) : nullptr;
    if (master) {
        const auto value = [master](const char* field) { return master->getValue(QLatin1String(field)).toQString(); };
        const QString postcode = value("st1_Postleitzahl");
        int state = master->getValue(QStringLiteral("st1_Bundesland")).toInt();
        if (state < 1 || state > 16) {
            QString town;
            QString country;
            bundeslandTYPE found = KEINBUNDESLAND;
            state = GetOrtUndLandFromPostleitzahl(postcode, town, country, found, nullptr, nullptr, nullptr)
                        ? int(found)
                        : int(KEINBUNDESLAND);
        }
        fields << gdpduQuoted(value("st1_NachnameUnternehmer")) << gdpduQuoted(value("st1_Firma"))
               << gdpduQuoted(value("st1_Strasse")) << gdpduQuoted(postcode) << gdpduQuoted(value("st1_Ort"))
               << gdpduQuoted(QString::number(state)) << gdpduQuoted(value("st1_Telefon"));
    } else {
        fields << QString() << QString() << QString() << QString() << QString() << QString() << QString();
    }
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    const QString chart = accounts && !accounts->getKontenplanName().isEmpty() ? accounts->getKontenplanName()
                                                                               : QStringLiteral("EKR03");
    fields << gdpduQuoted(QStringLiteral("EUR")) << gdpduQuoted(QStringLiteral("EinnahmenÜberschussrechnung"))
           << gdpduQuoted(chart);
    return fields.join(QLatin1Char(';'));
}

// The key figures of the year as the VAT return carries them: the bases in
// whole euros as the takeover enters them, the input tax (66) to the cent,
// the tax on the bases and the tax that remains (83) as the return computes
// them; for the key figures of the old rates, the tax on their base. Empty
// names when the bookkeeping gives no figures.
struct UmsatzsteuerTexte
{
    QStringList names;
    QStringList types;
    QStringList values;
};

bool umsatzsteuer(int yearIndex, UmsatzsteuerTexte& texts)
{
    QMap<unsigned, vnUStKennziffer> figures;
    const ProjektIndex slot = yearIndex == 0 ? ProjektIndex(1, false) : ProjektIndex::defaultIndex();
    if (!Kont_::GetUmsaetzeFuer(slot, figures, 0, 0, 0))
        return false;
    const auto add = [&texts](const QString& name, const EuroType& amount) {
        texts.names.append(name);
        texts.types.append(QStringLiteral("Numeric>Accuracy:2"));
        texts.values.append(amount.getText(2));
    };
    QMap<int, EuroType> booked;
    for (const vnUStKennziffer& figure : figures)
        booked.insert(figure.kennziffer, figure.betrag);
    const auto base = [&booked](unsigned n) {
        return EuroType::fromCents(TaxCalc::euros(FormUebernahme::volleEuro(booked.value(int(n)).cents())));
    };
    const TaxCalc::VatResult vat = TaxCalc::computeVat(FormUebernahme::umsatzsteuerwerte(booked));
    for (const vnUStKennziffer& figure : figures) {
        const int n = figure.kennziffer;
        if (n == 0)
            continue;
        if (n == 66)
            add(QStringLiteral("BemGrdlg_%1").arg(n), figure.betrag);
        else if (n == 83)
            add(QStringLiteral("BemGrdlg_%1").arg(n), EuroType::fromCents(vat.remaining));
        else
            add(QStringLiteral("BemGrdlg_%1").arg(n), base(unsigned(n)));
        if (n == 51 || n == 97)
            add(QStringLiteral("Steuer_%1").arg(n), EuroType(base(unsigned(n)).toDouble() * 0.16));
        else if (n == 86)
            add(QStringLiteral("Steuer_%1").arg(n), EuroType::fromCents(vat.taxReduced));
        else if (n == 93)
            add(QStringLiteral("Steuer_%1").arg(n), EuroType(base(unsigned(n)).toDouble() * 0.07));
    }
    return true;
}

} // namespace

GdpduQueryTable buildGdpduKontenplan()
{
    return {QStringLiteral("Kontenplan"), QString(),
            QStringLiteral("SELECT Nummer, Bezeichnung    FROM eurKontenplan   WHERE (eurKontenplan.Aktiv <> 0)"
                           "   ORDER BY eurKontenplan.Nummer"),
            {col("Nummer", "Numeric", "Nummer", GdpduForm::Plain),
             col("Bezeichnung", "AlphaNumeric", "Bezeichnung", GdpduForm::Quoted)}};
}

GdpduQueryTable buildGdpduBuchungsliste()
{
    const QString concat = vnDataSource::concatSymbol();
    return {QStringLiteral("Buchungsliste"), QString(),
            QStringLiteral("SELECT Belegdatum, Buchungsdatum, b.Buchungsnummer AS Buchungsnummer, b.Belegnummer AS "
                           "Belegnummer ,bz.Buchungstext AS Buchungstext, Konto, Gegenkonto, bz.Betrag AS Betrag, "
                           "IIF((Haben<>0),('H'),('S')) AS SollHaben,  b.Storno AS Storno, b.Storniert AS Storniert, "
                           " IIf(b.Storno<>0,'Storno: '%1bz.Buchungstext,IIf(b.Storniert,'Storniert: '%1bz.Buchungstext,"
                           "bz.Buchungstext)) AS BuchungstextErweitert "
                           "   FROM eurVerbucht b, eurVerbuchtBuchungszeilen bz "
                           "  WHERE b.Buchungsnummer=bz.Buchungsnummer "
                           "ORDER BY b.Belegdatum, bz.Buchungsnummer, bz.ID ")
                .arg(concat),
            {col("Belegdatum", "Date", "Belegdatum", GdpduForm::Date),
             col("Buchungsdatum", "Date", "Buchungsdatum", GdpduForm::Date),
             col("Buchungsnummer", "Numeric", "Buchungsnummer", GdpduForm::Plain),
             col("Belegnummer", "AlphaNumeric", "Belegnummer", GdpduForm::Quoted),
             col("Buchungstext", "AlphaNumeric", "BuchungstextErweitert", GdpduForm::Quoted),
             col("Konto", "Numeric", "Konto", GdpduForm::Plain),
             col("Gegenkonto", "Numeric", "Gegenkonto", GdpduForm::Plain),
             col("Betrag", "Numeric>Accuracy:2", "Betrag", GdpduForm::Cents),
             col("SollHaben", "AlphaNumeric", "SollHaben", GdpduForm::Quoted)}};
}

GdpduQueryTable buildGdpduSachkonten()
{
    // Outer joins: a line on an account or with a tax key the chart no
    // longer has still belongs to its ledger account.
    return {QStringLiteral("Sachkonten"), QString(),
            QStringLiteral("SELECT bz.Konto, kp.Bezeichnung AS Bezeichnung, Buchungsdatum, b.Buchungsnummer AS "
                           "Buchungsnummer, b.Belegnummer AS Belegnummer ,bz.Buchungstext AS Buchungstext, Gegenkonto, "
                           "ss.Bezeichnung AS Steuerschluessel, bz.Betrag AS Betrag, IIF((Haben<>0),('H'),('S')) AS SollHaben"
                           "   FROM eurVerbucht b JOIN eurVerbuchtBuchungszeilen bz ON b.Buchungsnummer=bz.Buchungsnummer"
                           "   LEFT JOIN eurKontenplan kp ON kp.Nummer=bz.Konto"
                           "   LEFT JOIN eurSteuerschluessel ss ON (bz.Steuerschluessel=ss.Steuerschluessel OR "
                           "(bz.Steuerschluessel=999999 AND  ss.Steuerschluessel=0 ))"
                           "   ORDER BY bz.Konto, Buchungsdatum, bz.Buchungsnummer, bz.ID"),
            {col("Kontonummer", "Numeric", "Konto", GdpduForm::Plain),
             col("Kontobezeichnung", "AlphaNumeric", "Bezeichnung", GdpduForm::Quoted),
             col("Buchungsdatum", "Date", "Buchungsdatum", GdpduForm::Date),
             col("Buchungsnummer", "Numeric", "Buchungsnummer", GdpduForm::Plain),
             col("Belegnummer", "AlphaNumeric", "Belegnummer", GdpduForm::Quoted),
             col("Buchungstext", "AlphaNumeric", "Buchungstext", GdpduForm::Quoted),
             col("Gegenkonto", "Numeric", "Gegenkonto", GdpduForm::Plain),
             col("Buchungsbetrag", "Numeric>Accuracy:2", "Betrag", GdpduForm::Cents),
             col("SollHaben", "AlphaNumeric", "SollHaben", GdpduForm::Quoted)}};
}

int listGdpduBuchhaltungYears(QStringList& years)
{
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    years.append(QString::number(accounts ? accounts->getSteuerjahr() : 0));
    return 1;
}

int writeGdpduBuchhaltung(GdpduExportSelection& selection, int yearIndex, GdpduProgress& progress,
                          vnDomDocumentExportTree& tree)
{
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    KontoDB* db = accounts ? accounts->bookkeeping() : nullptr;
    if (!db || !prepareGdpduWriteFolder(selection))
        return 0;
    const QString suffix = yearSuffix();
    GdpduTableFileWriter& writer = GdpduTableFileWriter::bookkeeping();
    writer.clearRemember();
    const auto selected = [&selection](int table) {
        return table < selection.tables.size() && selection.tables.at(table).selected == 1;
    };
    GdpduDatabaseCopy database(db->database());
    int count = 0;
    if (selected(Firmenstammblatt))
        count += writeSingleRecord(selection, progress, tree, QStringLiteral("Firmenstammblatt"), suffix,
                                   QStringLiteral("UnternehmerName;FirmenName;StrasseNr;PLZ;Ort;Bundesland;Telefonnummer;"
                                                  "Waehrung;Gewinnermittlungsart;Grundkontenplan"),
                                   QString(), firmenstammblatt());
    if (selected(Kontenplan))
        count += writer.writeQueryTable(selection, database, buildGdpduKontenplan(), suffix, tree, progress);
    if (selected(Buchungsliste))
        count += writer.writeQueryTable(selection, database, buildGdpduBuchungsliste(), suffix, tree, progress);
    if (selected(SuSaliste)) {
        const QString names = QStringLiteral("KontoNummer;KontenName;AnfangssaldoSoll;AnfangssaldoHaben;"
                                             "BuchungsSummeSoll;BuchungsSummeHaben;SaldoSoll;SaldoHaben");
        const QString fileName = QStringLiteral("SuSaliste") + suffix + QStringLiteral(".txt");
        count += writer.write(selection, fileName, names, [&](BufferedTextWriter& out) {
            QString records;
            Saldenliste2(*accounts).Print2CSV(records);
            out.write(records);
            return out.ok();
        }, progress);
        appendGdpduTable(tree, fileName, QStringLiteral("SuSaliste"), QStringLiteral("Summen- und Saldenliste"), names,
                         QStringLiteral("Numeric;AlphaNumeric;Numeric>Accuracy:2;Numeric>Accuracy:2;Numeric>Accuracy:2;"
                                        "Numeric>Accuracy:2;Numeric>Accuracy:2;Numeric>Accuracy:2"));
    }
    if (selected(Sachkonten))
        count += writer.writeQueryTable(selection, database, buildGdpduSachkonten(), suffix, tree, progress);
    UmsatzsteuerTexte vat;
    // Without figures the statement has no column: no file, no entry.
    if (selected(Umsatzsteuer) && umsatzsteuer(yearIndex, vat) && !vat.names.isEmpty())
        count += writeSingleRecord(selection, progress, tree, QStringLiteral("Umsatzsteuerjahresaufstellung"), suffix,
                                   vat.names.join(QLatin1Char(';')), vat.types.join(QLatin1Char(';')),
                                   vat.values.join(QLatin1Char(';')));
    return count;
}
