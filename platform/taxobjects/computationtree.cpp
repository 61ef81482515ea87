#include "taxobjects/computationtree.h"

#include "core/text/checkedreader.h"
#include "taxobjects/steuervariablenkatalog.h"
#include "taxobjects/tsteuer.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const char* const kTaxes[] = {"FestzusetzendeEinkommensteuer", "Solidaritaetszuschlag.Festzusetzen",
                              "Kirchensteuer.Festzusetzen", "ZahlungErstattungAbschlusszahlung"};

const char* const kResults[] = {"Veranlagungsart", "VeranlagungsartAbgabe", "SummeDerEinkuenfte",
                                "GesamtbetragDerEinkuenfte", "Einkommen", "ZuVersteuerndesEinkommen",
                                "TariflicheEinkommensteuer", "Steuerermaessigungen.Summe",
                                "Anrechnung.Einkommensteuer", "Anrechnung.Solidaritaetszuschlag",
                                "Anrechnung.Kirchensteuer", "Erstattung.Einkommensteuer",
                                "Erstattung.Solidaritaetszuschlag", "Erstattung.Kirchensteuer"};

bool isDelta(const QString& name)
{
    const SteuerVariablenDef* def = SteuerVariablenKatalog::instance().find(name);
    return def && def->isDelta();
}

void addValue(ComputationTree::Values* values, const QString& prefix, const SteuerVariable* variable)
{
    if (variable && !variable->isGenericType() && !variable->isEmptyValue())
        values->insert(prefix + variable->getName(), variable->toQString());
}

void addComputation(ComputationTree::Values* values, const QString& prefix, const TSteuer& steuer,
                    const ComputationTreeShape& shape)
{
    if (shape.detail) {
        for (const QString& name : steuer.variableNames()) {
            if (!isDelta(name))
                addValue(values, prefix, steuer.findVar(name));
        }
        return;
    }
    for (const char* name : kTaxes)
        addValue(values, prefix, steuer.findVar(QLatin1String(name)));
    if (shape.taxOnly)
        return;
    for (const char* name : kResults)
        addValue(values, prefix, steuer.findVar(QLatin1String(name)));
}

bool flag(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)) == QLatin1String("1");
}

} // namespace

ComputationTree::Values ComputationTree::values(const TSteuer& steuer, const ComputationTreeShape& shape)
{
    Values values;
    addComputation(&values, QString(), steuer, shape);
    if (shape.withParts) {
        for (int i = 0; i < 5; ++i) {
            if (const TSteuer* part = steuer.MultiSteuerPtr[i])
                addComputation(&values, QStringLiteral("Teil[%1].").arg(i), *part, shape);
        }
    }
    if (shape.withNextYear) {
        if (const TSteuer* next = steuer.getNeujahrSteuer())
            addComputation(&values, QStringLiteral("Folgejahr."), *next, shape);
    }
    return values;
}

QByteArray ComputationTree::toXml(const Values& values, const ComputationTreeShape& shape)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Steuerberechnung"));
    const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    writer.writeAttribute(QStringLiteral("form"), shape.detail ? QStringLiteral("detail") : QStringLiteral("compact"));
    writer.writeAttribute(QStringLiteral("steuern"), bit(shape.taxOnly));
    writer.writeAttribute(QStringLiteral("teile"), bit(shape.withParts));
    writer.writeAttribute(QStringLiteral("folgejahr"), bit(shape.withNextYear));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        writer.writeStartElement(QStringLiteral("Wert"));
        writer.writeAttribute(QStringLiteral("name"), it.key());
        writer.writeCharacters(it.value());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

bool ComputationTree::fromXml(const QByteArray& xml, Values* values, ComputationTreeShape* shape, QString* error)
{
    values->clear();
    if (!KvoPlatformApi::CheckedReader::checkXml(xml, kMaxXmlBytes, error))
        return false;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Steuerberechnung")) {
        *error = reader.hasError() ? reader.errorString() : QStringLiteral("kein Element \"Steuerberechnung\"");
        return false;
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    shape->detail = attributes.value(QLatin1String("form")) == QLatin1String("detail");
    shape->taxOnly = flag(attributes, "steuern");
    shape->withParts = flag(attributes, "teile");
    shape->withNextYear = flag(attributes, "folgejahr");
    return readValues(reader, values, error);
}

bool ComputationTree::readValues(QXmlStreamReader& reader, Values* values, QString* error)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Wert")) {
            reader.skipCurrentElement();
            continue;
        }
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        const QString value = reader.readElementText();
        if (name.isEmpty()) {
            *error = QStringLiteral("Wert ohne Namen in Zeile %1").arg(reader.lineNumber());
            return false;
        }
        values->insert(name, value);
    }
    if (reader.hasError()) {
        *error = QStringLiteral("%1 in Zeile %2").arg(reader.errorString()).arg(reader.lineNumber());
        return false;
    }
    return true;
}

bool ComputationTree::isTaxName(const QString& name)
{
    for (const char* tax : kTaxes) {
        const QLatin1String taxName(tax);
        if (name == taxName || (name.endsWith(taxName) && name.at(name.size() - taxName.size() - 1) == QLatin1Char('.')))
            return true;
    }
    return false;
}

QString ComputationTree::fileName(const QString& folder, const QString& caseFileName, bool detail)
{
    return QDir(folder).filePath(caseFileName + (detail ? QStringLiteral(".detail.xml") : QStringLiteral(".compact.xml")));
}
