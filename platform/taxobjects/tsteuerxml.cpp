// The developer's XML export and import of a computation.
#include "taxobjects/tsteuer.h"

#include "core/case/casefileversion.h"
#include "core/data/datentyp.h"
#include "core/text/checkedreader.h"
#include "core/text/datehelper.h"
#include "taxobjects/computationtree.h"

#include <QDate>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

const QLatin1String kEstimatorRoot("SteuerSchaetzer");

// Reads the flat estimator form into values; false with the reason.
bool readEstimator(const QString& text, ComputationTree::Values* values, QString* error)
{
    if (!KvoPlatformApi::CheckedReader::checkXml(text, ComputationTree::kMaxXmlBytes, error))
        return false;
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement() || reader.name() != kEstimatorRoot) {
        *error = reader.hasError() ? reader.errorString()
                                   : QStringLiteral("kein Element \"%1\"").arg(kEstimatorRoot);
        return false;
    }
    const QString year = reader.attributes().value(QLatin1String("jahr")).toString();
    if (year != QString::number(CaseFileVersion::kTaxYear)) {
        *error = QStringLiteral("Steuerjahr \"%1\" statt %2").arg(year).arg(CaseFileVersion::kTaxYear);
        return false;
    }
    return ComputationTree::readValues(reader, values, error);
}

// The value of a display text (SteuerVariable::toQString's form; amounts
// also "1234.56"), so that a listed value reads back unchanged. False, and
// the variable empty, when the text does not fit the type.
bool setFromText(SteuerVariable* variable, const QString& text)
{
    variable->clear();
    if (text.isEmpty())
        return true;
    bool ok = false;
    switch (variable->getTyp()) {
    case SteuerVariable::Betrag: {
        const EuroType amount = EuroType::fromText(text, &ok);
        if (ok)
            variable->setEuro(amount);
        break;
    }
    case SteuerVariable::Zahl: {
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            variable->setZahl(number);
        break;
    }
    case SteuerVariable::Datum: {
        const QDate date = DateHelper::dateFromForm(text, QStringLiteral("dd.MM.yyyy"));
        ok = date.isValid();
        if (ok)
            variable->SetValue(DatenTyp(date));
        break;
    }
    case SteuerVariable::Text:
    case SteuerVariable::LangText:
        variable->setText(text);
        ok = true;
        break;
    default:
        break;
    }
    return ok;
}

bool hasDocumentType(const QString& text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::DTD)
            return true;
        if (reader.isStartElement())
            return false;
    }
    return false;
}

} // namespace

int TSteuer::writeDOMTree(QString& xml, bool taxOnly, bool withNextYear) const
{
    const ComputationTreeShape shape{true, taxOnly, true, withNextYear};
    xml = QString::fromUtf8(ComputationTree::toXml(ComputationTree::values(*this, shape), shape));
    return xml.isEmpty() ? 0 : 1;
}

bool TSteuer::importXMLData(int kind, const QString& text, QString& report)
{
    report.clear();
    if (kind != 0 && kind != 1) {
        report = QStringLiteral("unbekannte XML-Art %1").arg(kind);
        return false;
    }
    if (hasDocumentType(text)) {
        report = QStringLiteral("Dokumenttyp-Deklarationen sind nicht erlaubt");
        return false;
    }
    ComputationTree::Values values;
    QString error;
    ComputationTreeShape shape;
    const bool read = kind == 0 ? ComputationTree::fromXml(text.toUtf8(), &values, &shape, &error)
                                : readEstimator(text, &values, &error);
    if (!read) {
        report = error;
        return false;
    }
    static const QRegularExpression partName(QStringLiteral("^Teil\\[(\\d+)\\]\\.(.+)$"));
    static const QLatin1String nextYearPrefix("Folgejahr.");
    QStringList lines;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        TSteuer* target = this;
        QString name = it.key();
        const QRegularExpressionMatch part = partName.match(name);
        if (kind == 0 && part.hasMatch()) {
            const int index = part.captured(1).toInt();
            if (index > 4) {
                report = QStringLiteral("Teilberechnung %1 gibt es nicht: %2").arg(part.captured(1), name);
                return false;
            }
            if (!MultiSteuerPtr[index])
                MultiSteuerPtr[index] = new TSteuer;
            target = MultiSteuerPtr[index];
            name = part.captured(2);
        } else if (kind == 0 && name.startsWith(nextYearPrefix)) {
            if (!m_nextYear)
                m_nextYear = std::make_unique<TSteuer>();
            target = m_nextYear.get();
            name = name.mid(nextYearPrefix.size());
        }
        SteuerVariable* variable = target->getVar(name, QString(), true);
        if (!variable || variable->isGenericType() || !setFromText(variable, it.value())) {
            report = QStringLiteral("Wert passt nicht zur Variablen: %1 = %2").arg(it.key(), it.value());
            return false;
        }
        lines.append(QStringLiteral("%1 = %2").arg(it.key(), it.value()));
    }
    report = lines.join(QLatin1Char('\n'));
    return true;
}
