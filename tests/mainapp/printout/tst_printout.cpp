// The printouts of the sample cases, read back from their PDF: every page
// readable (no two words drawn over each other) and every figure the
// computation's.
#include "casefixture.h"
#include "fenutest.h"

#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/project/programmode.h"
#include "core/script/parserfunction.h"
#include "core/data/datentyp.h"
#include "gui/print/formulardruck.h"
#include "gui/print/vnprinterlist.h"
#include "interview/formularinhalt.h"
#include "steuer/assfunc.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

using TaxCalc::AssessmentResult;
using TaxCalc::Cents;

namespace {

const QString kOwnCopy = QStringLiteral("Exemplar für Ihre Unterlagen");
const QString kSupported = QStringLiteral("Agb_[M]\\Agb0002_\\Agb0003_{1}\\");

QString euro(Cents cents)
{
    return QLocale(QLocale::German).toString(double(cents) / 100.0, 'f', 2) + QStringLiteral(" €");
}

// Rounded down to whole euros, as the computation states it.
QString wholeEuro(Cents cents)
{
    return QLocale(QLocale::German).toString(qint64(std::floor(double(cents) / 100.0))) + QStringLiteral(" €");
}

// The figures whose printed lines (label, then the amount at the line's end)
// must show the computation's values; a label printed per person may show
// any person's.
QMultiHash<QString, QString> computedFigures(const AssessmentResult& r)
{
    QMultiHash<QString, QString> figures{
        {QStringLiteral("Gesamtbetrag der Einkünfte"), euro(r.totalIncome)},
        {QStringLiteral("Einkommen"), euro(r.income)},
        {QStringLiteral("Zu versteuerndes Einkommen"), wholeEuro(r.taxableIncome)},
        {QStringLiteral("Tarifliche Einkommensteuer"), euro(r.tariffTax)},
        {QStringLiteral("Festzusetzende Einkommensteuer"), euro(r.incomeTax)},
        {QStringLiteral("Festzusetzender Solidaritätszuschlag"), euro(r.solidarity)},
        {QStringLiteral("Zumutbare Belastung"), euro(r.reasonableBurden)},
        {QStringLiteral("Abziehbar nach § 33 EStG"), euro(r.burdensDeductible)},
        {QStringLiteral("Unterhalt an bedürftige Personen (§ 33a Abs. 1 EStG)"), euro(r.supportDeductible)},
    };
    for (int i = 0; i < r.personCount; ++i)
        figures.insert(QStringLiteral("Summe der Werbungskosten"), euro(r.persons[i].workExpenses));
    return figures;
}

struct Word
{
    QRectF box;
    QString text;
};

// The words of each page of the PDF with their boxes in points.
QList<QList<Word>> wordsOf(const QString& pdftotext, const QString& pdf)
{
    QProcess run;
    run.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    run.waitForFinished(60000);
    const QString xml = QString::fromUtf8(run.readAllStandardOutput());
    QList<QList<Word>> pages;
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (QRegularExpressionMatchIterator it = item.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) {
            pages.append(QList<Word>());
            continue;
        }
        pages.last().append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                             m.captured(5)});
    }
    return pages;
}

// "page n: word / word" for each two words drawn over each other.
QStringList overlaps(const QList<QList<Word>>& pages)
{
    QStringList found;
    for (int page = 0; page < pages.size(); ++page) {
        const QList<Word>& words = pages.at(page);
        for (int i = 0; i < words.size(); ++i) {
            for (int j = i + 1; j < words.size(); ++j) {
                // Lines set close touch at their boxes' edges; a word drawn
                // over another covers a good part of its height.
                const QRectF both = words.at(i).box.intersected(words.at(j).box);
                if (both.width() > 1 && both.height() > 0.4 * qMin(words.at(i).box.height(), words.at(j).box.height()))
                    found.append(QStringLiteral("page %1: %2 / %3").arg(page + 1).arg(words.at(i).text, words.at(j).text));
            }
        }
    }
    return found;
}

// The PDF's text laid out as on the page, ligatures undone.
QString layoutTextOf(const QString& pdftotext, const QString& pdf)
{
    QProcess run;
    run.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    run.waitForFinished(60000);
    return QString::fromUtf8(run.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// "<label>: printed <amount>, computed <amounts>" for each line whose label
// is a computed figure and whose amount is none of the computation's.
QStringList wrongFigures(const QString& text, const QMultiHash<QString, QString>& figures, QSet<QString>* seen)
{
    static const QRegularExpression line(QStringLiteral("^\\s*(\\S.*?)\\s{2,}(-?[0-9.]+(?:,[0-9]{2})? €)\\s*$"),
                                         QRegularExpression::MultilineOption);
    QStringList wrong;
    for (QRegularExpressionMatchIterator it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString label = m.captured(1);
        if (!figures.contains(label))
            continue;
        seen->insert(label);
        const QStringList computed = figures.values(label);
        if (!computed.contains(m.captured(2)))
            wrong.append(QStringLiteral("%1: printed %2, computed %3").arg(label, m.captured(2), computed.join(QStringLiteral(" or "))));
    }
    return wrong;
}

} // namespace

class PrintoutTest : public QObject
{
    Q_OBJECT

private:
    QString m_pdftotext;

private slots:
    void initTestCase()
    {
        m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (m_pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils, scripts/setup) is not installed");
        // The script functions the pages' conditions ask, as the program's start installs them.
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3);
    }

    void cleanup() { DeleteSteuerPtr(ProjektIndex::defaultIndex()); }

    void samplePrintouts_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("supportedPerson");
        for (const char* sample : {"ledig", "verheiratet", "bescheid", "vast", "banking"})
            QTest::newRow(sample) << QStringLiteral("konfigurator_%1.conf2017").arg(QLatin1String(sample)) << false;
        // Costs of illness beside a person supported: both parts of the
        // extraordinary burdens, each printed as computed.
        QTest::newRow("verheiratet, supported person") << QStringLiteral("konfigurator_verheiratet.conf2017") << true;
    }

    // Each copy's pages carry no word over another and print each computed
    // figure as the computation has it; burdens print only where entered.
    void samplePrintouts()
    {
        QFETCH(QString, sample);
        QFETCH(bool, supportedPerson);
        FenuTest::resetGlobalState();
        const ProjektIndex slot = ProjektIndex::defaultIndex();
        ProjektIndex::setActiveIndex(slot);
        QCOMPARE(vn_ladenDB(QDir(QStringLiteral(FENU_SAMPLE_INSTALL_DIR "/resources")).filePath(sample), slot, 0, nullptr, 0), 0);
        Steuer* steuer = GetSteuerPtr(slot);
        if (supportedPerson) {
            steuer->setValue(QStringLiteral("Agb_[M]\\Agb0001_\\agb1_Krankheitskosten"), DatenTyp::amount(4800));
            steuer->setValue(kSupported + QStringLiteral("agb3_Name"), DatenTyp(QStringLiteral("Helga Krüger")));
            steuer->setValue(kSupported + QStringLiteral("agb3_Unterhaltsaufwendungen"), DatenTyp::amount(6000));
        }
        const TSteuer* computation = slot.getSteuerberechnungPtr()->SteuerBerechnung(true);
        QVERIFY(computation);
        const AssessmentResult& result = computation->ergebnis();
        QCOMPARE(result.supportDeductible > 0, supportedPerson);
        const QMultiHash<QString, QString> figures = computedFigures(result);

        FormularType content(slot);
        QTemporaryDir dir;
        QSet<QString> seen;
        for (const QString& copy : {kOwnCopy, FormularTypeBase::taxOfficeCopyLine()}) {
            const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(copy.size()));
            QVERIFY(FormularDruck::print(content, content.allPages(), {copy}, {vnPrinterList::pdfPrinterName(), pdf}));
            const QStringList overlapping = overlaps(wordsOf(m_pdftotext, pdf));
            QVERIFY2(overlapping.isEmpty(), qPrintable(copy + QLatin1Char('\n') + overlapping.mid(0, 20).join(QLatin1Char('\n'))));
            const QString text = layoutTextOf(m_pdftotext, pdf);
            const QStringList wrong = wrongFigures(text, figures, &seen);
            QVERIFY2(wrong.isEmpty(), qPrintable(copy + QLatin1Char('\n') + wrong.join(QLatin1Char('\n'))));
            QCOMPARE(text.contains(QStringLiteral("Anlage Außergewöhnliche Belastungen")), supportedPerson);
            QCOMPARE(text.contains(QStringLiteral("Angaben zur 1. unterstützten Person")), supportedPerson);
            QCOMPARE(text.contains(QStringLiteral("Helga Krüger")), supportedPerson);
            QVERIFY(!text.contains(QStringLiteral("nicht genau")));
        }
        for (const char* label : {"Festzusetzende Einkommensteuer", "Zu versteuerndes Einkommen"})
            QVERIFY2(seen.contains(QString::fromUtf8(label)), label);
        if (supportedPerson) {
            for (const char* label : {"Zumutbare Belastung", "Abziehbar nach § 33 EStG", "Unterhalt an bedürftige Personen (§ 33a Abs. 1 EStG)"})
                QVERIFY2(seen.contains(QString::fromUtf8(label)), label);
        }
    }

    // Work expenses that add up beyond what the computation can compute:
    // its pages say that their result is not exact, naming the real sum.
    void resultPastTheRangeIsMarked()
    {
        CaseFixture fixture;
        fixture.steuer()->setProgramMode(PROGRAM_MODE::EST);
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(40000));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), DatenTyp::amount(1e10));
        fixture.set(QStringLiteral("N_[M]\\N0002_\\n2_Fortbildung"), DatenTyp::amount(1e10));
        ProjektIndex::defaultIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
        FormularType content(ProjektIndex::defaultIndex());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("own.pdf"));
        QVERIFY(FormularDruck::print(content, content.allPages(), {kOwnCopy}, {vnPrinterList::pdfPrinterName(), pdf}));
        const QString text = layoutTextOf(m_pdftotext, pdf).simplified();
        const QString note = QStringLiteral("Beträge des Falls ergeben zusammen 20.000.000.000,00 €, mehr als die "
                                            "Steuerberechnung rechnen kann; sie hat dafür mit höchstens "
                                            "10.000.000.000,00 € gerechnet, ihr Ergebnis ist daher nicht genau.");
        // On the computation's page and on its detailed page.
        QCOMPARE(text.count(note), 2);
    }
};

FENU_TEST_MAIN(PrintoutTest)
#include "tst_printout.moc"
