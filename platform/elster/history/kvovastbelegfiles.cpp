// The files a receipt writes for the developer's tests of the retrieval.
#include "elster/history/kvovastdaten.h"

#include "base/files/userfile.h"
#include "core/case/casefileversion.h"
#include "elster/taxoffice/taxofficereceipt.h"

#include <QDir>
#include <QJsonDocument>
#include <QRegularExpression>

using KvoPlatformApi::UserFile;

namespace {

// A made-up receipt. The kind is the key that a receipt's m_kind is compared with.
struct Sample
{
    const char* kind;
    const char* title;  // the receipt's "kind" text
    // Pairs of data path and value, kept in the order given. Amounts have a decimal point, as in
    // 42000.00, and dates are year first, as in 1970-05-01.
    QList<QPair<QString, QString>> values;
};

// One receipt per kind, each with values of fields of the form catalogue
// that such a receipt fills (Riester and capital-forming benefits, which
// the catalogue has no form of, fill the nearest: a private pension and
// capital income).
const QList<Sample>& samples()
{
    // Built once, on the first call. sampleKinds and createXMLSample both read this table, so a
    // new entry shows up in both. Kinds must differ, because the search stops at the first match.
    static const QList<Sample> list = {
        {"VaSt_Pers1", "Personendaten Steuerpflichtiger",
         {{QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), QStringLiteral("Max")},
          {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), QStringLiteral("Muster")},
          {QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), QStringLiteral("1970-05-01")}}},
        {"VaSt_Pers2", "Personendaten Ehegatte",
         {{QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname"), QStringLiteral("Erika")},
          {QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Geburtsdatum"), QStringLiteral("1972-08-15")}}},
        {"VaSt_LStB", "Lohnsteuerbescheinigung",
         {{QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse"), QStringLiteral("1")},
          {QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), QStringLiteral("42000.00")},
          {QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer"), QStringLiteral("6500.00")}}},
        {"VaSt_RBM", "Rentenbezugsmitteilung",
         {{QStringLiteral("Re_[M]\\Re0001_\\re1_Rentenart"), QStringLiteral("1")},
          {QStringLiteral("Re_[M]\\Re0001_\\re1_Rentenbetrag"), QStringLiteral("14400.00")},
          {QStringLiteral("Re_[M]\\Re0001_\\re1_Rentenbeginn"), QStringLiteral("2012-07-01")}}},
        {"VaSt_KRV", "Beiträge zur Kranken- und Pflegeversicherung",
         {{QStringLiteral("Vor_[M]\\Vor0001_\\vor1_KVBasisPrivat"), QStringLiteral("4200.00")}}},
        {"VaSt_RIE", "Leistungen aus Altersvorsorgeverträgen",
         {{QStringLiteral("Re_[M]\\Re0001_\\re1_Rentenart"), QStringLiteral("3")},
          {QStringLiteral("Re_[M]\\Re0001_\\re1_Rentenbetrag"), QStringLiteral("1200.00")}}},
        {"VaSt_RUE", "Beiträge zur Basisrente",
         {{QStringLiteral("Vor_[M]\\Vor0001_\\vor1_Ruerup"), QStringLiteral("2400.00")}}},
        {"VaSt_LErsL", "Lohnersatzleistungen",
         {{QStringLiteral("Lea_[M]\\Lea0001_\\lea1_Arbeitslosengeld"), QStringLiteral("3100.00")}}},
        {"VaSt_VWL", "Vermögenswirksame Leistungen",
         {{QStringLiteral("Kap_[M]\\Kap0001_\\kap1_Kapitalertraege"), QStringLiteral("480.00")}}},
    };
    return list;
}

// The id becomes a file name, so it is held to 1 to 64 letters, digits, dots, underscores and
// hyphens: "MUSTER-VaSt_RBM" matches, an id with a slash does not. The names "." and ".." would
// pass the pattern but stand for folders, so they are refused separately.
bool isReceiptId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return pattern.match(id).hasMatch() && id != QLatin1String(".") && id != QLatin1String("..");
}

bool writeInto(const QString& folder, const QString& name, const QByteArray& content)
{
    // The folder has to exist already; it is not created here.
    return QDir(folder).exists() && UserFile::write(QDir(folder).filePath(name), content);
}

} // namespace

// Writes only the receipt's own data as indented JSON, without the fields that toJson puts around
// it, such as the hash or the person. An empty receipt or an unsuitable id gives false before
// anything is written.
bool kvoVaStBeleg::exportDataToXMLFile(const QString& folder) const
{
    if (m_data.isEmpty() || !isReceiptId(m_id))
        return false;
    return writeInto(folder, m_id + QStringLiteral(".json"), QJsonDocument(m_data).toJson(QJsonDocument::Indented));
}

const QStringList& kvoVaStBeleg::sampleKinds()
{
    // The lambda runs once, so the returned reference stays valid for later callers.
    static const QStringList kinds = [] {
        QStringList list;
        for (const Sample& sample : samples())
            list.append(QLatin1String(sample.kind));
        return list;
    }();
    return kinds;
}

// Uses nothing of this receipt but its kind. A kind that the table lacks gives false and writes no
// file.
bool kvoVaStBeleg::createXMLSample(const QString& folder) const
{
    for (const Sample& sample : samples()) {
        if (m_kind != QLatin1String(sample.kind))
            continue;
        TaxOfficeReceipt receipt;
        receipt.id = QStringLiteral("MUSTER-") + m_kind;
        // The titles contain umlauts and need UTF-8 decoding; the kinds are plain ASCII, so
        // Latin-1 will do for them.
        receipt.kind = QString::fromUtf8(sample.title);
        receipt.year = CaseFileVersion::kTaxYear;
        receipt.idnr = QStringLiteral("57386120952");
        receipt.sender = QStringLiteral("Muster-Meldestelle");
        receipt.values = sample.values;
        // The kind has matched a table entry by now, so it can serve as the file name without the
        // id check: VaSt_RBM gives VaSt_RBM.json.
        return writeInto(folder, m_kind + QStringLiteral(".json"), receipt.toFileContent());
    }
    return false;
}
