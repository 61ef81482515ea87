#include "services/tacho/core/tachoeurdata.h"

#include "base/log/vnlog.h"
#include "services/tacho/core/tachopage.h"

#include <utility>

namespace KVO {

namespace {

const char* const kSource = "services/tacho/core/tachoeurdata";
constexpr int kColumns = 2;
// Category 5903 counts towards the profit only while the profit so far is
// at most this.
constexpr unsigned kCappedCategory = 5903;
const EuroType kCapProfit(200000.0);

using namespace TachoPage;

QString coloured(const EuroType& value)
{
    const QString text = amount(value, 2);
    return value.isNegative() ? important(text) : text;
}

using Range = std::pair<unsigned, unsigned>;

// "4000..4999&5903": the ranges of the entries that can be read; a
// malformed entry is reported and skipped, a part that is no number reads
// as 0.
QVector<Range> categoryRanges(const QString& text)
{
    QVector<Range> ranges;
    for (const QString& entry : text.split(QLatin1Char('&'))) {
        const QStringList parts = entry.split(QStringLiteral(".."));
        if (parts.size() == 2)
            ranges.append({parts.at(0).toUInt(), parts.at(1).toUInt()});
        else if (parts.size() == 1)
            ranges.append({parts.at(0).toUInt(), parts.at(0).toUInt()});
        else
            kvo_logAssert(kSource, __LINE__, QStringLiteral("TachoEurData::toXML: Fehler in der Kategorien-Angabe"));
    }
    return ranges;
}

bool matches(const QVector<Range>& ranges, unsigned category)
{
    for (const Range& range : ranges) {
        if (category >= range.first && category <= range.second)
            return true;
    }
    return false;
}

// Builds one page; the state of one toXML call.
class EurPage
{
public:
    explicit EurPage(const QVector<KategorieMitKonten>& kategorien) : m_kategorien(kategorien) {}

    QString build(const QVector<TachoElement>& elements)
    {
        m_xml = begin(QStringLiteral("Gewinnermittlung"), 5);
        for (const TachoElement& element : elements)
            write(element);
        m_xml += end();
        QString wording = QStringLiteral("Gewinn");
        QString profitText = amount(m_profit, 2);
        if (m_profit < EuroType()) {
            wording = QStringLiteral("Verlust");
            profitText = important(amount(-m_profit, 2));
        }
        return m_xml.replace(QLatin1String("##GEWINN##"), wording).replace(QLatin1String("##GEWINN_WERT##"), profitText);
    }

private:
    void write(const TachoElement& element)
    {
        switch (element.kind) {
        case TachoElement::ResultRow:
            m_xml += label(QStringLiteral("label_erg_text"), m_row, 0, semibold(QStringLiteral("##GEWINN##")));
            m_xml += label(QStringLiteral("label_erg_aktuell"), m_row, 1, nowrap(semibold(QStringLiteral("##GEWINN_WERT##"))),
                           Align::Right);
            ++m_row;
            break;
        case TachoElement::Hairline:
            m_xml += hairline(m_row, kColumns);
            ++m_row;
            m_xml += separator(QStringLiteral("sep_hairline%1").arg(m_row), m_row, QStringLiteral("20"), kColumns);
            ++m_row;
            break;
        case TachoElement::BlockStart:
            m_heading.clear();
            m_body.clear();
            m_blockSum = EuroType::null;
            m_blockRow = m_row;
            break;
        case TachoElement::Headline:
            m_heading += label(QStringLiteral("label_headline%1_text").arg(m_row), m_row, 0, semibold(element.text(TachoElement::Caption)));
            m_heading += label(QStringLiteral("label_aktuellval%1_text").arg(m_row), m_row, 1,
                               semibold(QStringLiteral("##BLOCK_SUMME##")), Align::Right);
            ++m_row;
            m_heading += hairline(m_row, kColumns);
            ++m_row;
            break;
        case TachoElement::AccountBlock: writeAccounts(element); break;
        case TachoElement::BlockEnd:
            if (m_body.isEmpty()) {
                m_row = m_blockRow;
                break;
            }
            m_xml += m_heading.replace(QLatin1String("##BLOCK_SUMME##"), coloured(m_blockSum)) + m_body;
            m_xml += separator(QStringLiteral("sep_blockend%1").arg(m_row), m_row, QStringLiteral("20"), kColumns);
            ++m_row;
            break;
        default: break;
        }
    }

    void writeAccounts(const TachoElement& element)
    {
        const QVector<Range> ranges = categoryRanges(element.text(TachoElement::Categories));
        for (const KategorieMitKonten& category : m_kategorien) {
            if (!matches(ranges, category.nummer))
                continue;
            bool titlePending = true;
            for (const Konto& account : category.konten) {
                if (account.betrag.isNull() || account.betrag.isZero())
                    continue;
                if (titlePending && element.flag(TachoElement::ShowCategoryTitle) && category.nummer % 1000 != 0) {
                    m_body += label(QStringLiteral("label_erg_text"), m_row, 0, semibold(literal(category.name)), Align::None, 2);
                    ++m_row;
                    titlePending = false;
                }
                if (element.flag(TachoElement::InProfit) && (category.nummer != kCappedCategory || m_profit <= kCapProfit))
                    m_profit += -account.betrag;
                EuroType shown = account.betrag;
                if (element.flag(TachoElement::CreditPositive))
                    shown = -shown;
                m_blockSum += shown;
                const QString accountText = QStringLiteral("%1 %2").arg(account.nummer, 4, 10, QLatin1Char('0')).arg(literal(account.name));
                m_body += label(QStringLiteral("label_erg_text"), m_row, 0, accountText);
                m_body += label(QStringLiteral("label_erg_aktuell"), m_row, 1, nowrap(coloured(shown)), Align::Right);
                ++m_row;
            }
        }
    }

    const QVector<KategorieMitKonten>& m_kategorien;
    QString m_xml;
    int m_row = 0;
    EuroType m_profit = EuroType::null;
    QString m_heading;
    QString m_body;
    EuroType m_blockSum = EuroType::null;
    int m_blockRow = 0;
};

} // namespace

TachoEurData::TachoEurData() : TachoData("TACHOEURDATA", {TachoElement::ResultRow, TachoElement::Hairline}, {}) {}

TachoEurData* TachoEurData::instance()
{
    static TachoEurData meter;
    return &meter;
}

void TachoEurData::fetchKategorien(QVector<KategorieMitKonten>& list)
{
    GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    KontoGlobal::getKategorienListe(list);
}

QString TachoEurData::toXML()
{
    rereadWhenAsked();
    kategorien.clear();
    fetchKategorien(kategorien);
    return EurPage(kategorien).build(elements);
}

} // namespace KVO
