#include "imports/forms/formvalues.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/text/checkedreader.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

const QString kRoot = QStringLiteral("FenuFormularwerte");
constexpr int kVersion = 1;

QString lineText(qint64 line, const QString& text)
{
    return QStringLiteral("Zeile %1: %2").arg(line).arg(text);
}

// The value read before for the path: a second one is refused, not
// picked.
const FormValues::Value* valueAt(const QVector<FormValues::Value>& values, const QString& path)
{
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&path](const FormValues::Value& value) { return value.path == path; });
    return found == values.end() ? nullptr : &*found;
}

} // namespace

QStringList FormValues::recordPrefixes(Kind kind)
{
    switch (kind) {
    case Kind::Landlord:
        return {QStringLiteral("V_[")};
    case Kind::Office:
        return {QStringLiteral("G_["), QStringLiteral("N_["), QStringLiteral("L_[")};
    case Kind::Return:
        break;
    }
    return {QStringLiteral("Aa_["),  QStringLiteral("Ad_["), QStringLiteral("Ki_["),  QStringLiteral("N_["),
            QStringLiteral("Lea_["), QStringLiteral("Re_["), QStringLiteral("Kap_["), QStringLiteral("G_["),
            QStringLiteral("S_["),   QStringLiteral("L_["),  QStringLiteral("V_["),   QStringLiteral("So_["),
            QStringLiteral("Vor_["), QStringLiteral("Sa_["), QStringLiteral("Agb_["), QStringLiteral("Hh_["),
            QStringLiteral("Vz_[")};
}

FormValues FormValues::read(const QString& path, Kind kind, int taxYear, const FormCatalog& catalog)
{
    FormValues result;
    QByteArray bytes;
    if (!KvoPlatformApi::CheckedReader::readFile(path, kMaxFileBytes, &bytes, &result.error)
        || !KvoPlatformApi::CheckedReader::checkXml(bytes, kMaxFileBytes, &result.error,
                                                    KvoPlatformApi::CheckedReader::Doctype::Bare))
        return result;
    const QStringList prefixes = recordPrefixes(kind);
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != kRoot) {
        result.error = QStringLiteral("Die Datei enthält keine Formularwerte (erwartet: <%1>).").arg(kRoot);
        return result;
    }
    const int version = xml.attributes().value(QStringLiteral("version")).toInt();
    const int year = xml.attributes().value(QStringLiteral("jahr")).toInt();
    if (version > kVersion) {
        result.error = QStringLiteral("Die Datei hat das Format %1, das diese Programmversion noch nicht kennt.").arg(version);
        return result;
    }
    if (version < 1) {
        result.error = QStringLiteral("Die Datei nennt keine gültige Formatversion.");
        return result;
    }
    if (year != taxYear) {
        result.error = QStringLiteral("Die Datei enthält Werte für %1, nicht für das Steuerjahr %2.").arg(year).arg(taxYear);
        return result;
    }
    while (xml.readNextStartElement()) {
        const qint64 line = xml.lineNumber();
        if (xml.name() != QLatin1String("Wert")) {
            result.refusals << lineText(line, QStringLiteral("unbekanntes Element <%1>").arg(xml.name().toString()));
            xml.skipCurrentElement();
            continue;
        }
        const QString recordPath = xml.attributes().value(QStringLiteral("pfad")).toString();
        const QString field = xml.attributes().value(QStringLiteral("feld")).toString();
        const QString text = xml.readElementText();
        if (xml.hasError())
            break;
        const RecordDef* record = catalog.record(recordPath);
        const FieldDef* def = record ? record->fieldOfValue(field) : nullptr;
        const bool allowed = std::any_of(prefixes.begin(), prefixes.end(),
                                         [&](const QString& prefix) { return recordPath.startsWith(prefix); });
        if (!record) {
            result.refusals << lineText(line, QStringLiteral("\"%1\" ist kein Formular des Programms").arg(recordPath));
        } else if (!allowed) {
            result.refusals << lineText(line, QStringLiteral("\"%1\" gehört nicht zu den Formularen dieses Imports").arg(recordPath));
        } else if (!def || def->derived) {
            result.refusals << lineText(line, QStringLiteral("\"%1\" ist kein Eingabefeld von \"%2\"").arg(field, recordPath));
        } else if (const Value* first = valueAt(result.values, recordPath + QLatin1Char('\\') + field)) {
            result.refusals << lineText(line, QStringLiteral("%1 steht schon in Zeile %2").arg(def->caption).arg(first->line));
        } else {
            const FieldCheck::Result checked = FieldCheck::check(*def, text);
            if (!checked.ok)
                result.refusals << lineText(line, QStringLiteral("%1 \"%2\": %3").arg(def->caption, text, checked.hint));
            else
                result.values.append(
                    {int(line), recordPath + QLatin1Char('\\') + field, def->caption, text, checked.value, def});
        }
    }
    if (xml.hasError()) {
        result.error = QStringLiteral("Die Datei ist beschädigt oder unvollständig (Zeile %1: %2).")
                           .arg(xml.lineNumber())
                           .arg(xml.errorString());
        result.values.clear();
        result.refusals.clear();
    } else if (result.values.isEmpty() && result.refusals.isEmpty()) {
        result.error = QStringLiteral("Die Datei enthält keine Werte.");
    }
    return result;
}

QStringList FormValues::summary(const DatenBase& current) const
{
    QStringList lines;
    for (const Value& value : values) {
        const DatenTyp before = current.getValue(value.path);
        if (before.isEmptyValue() || before == value.value || !value.field)
            lines << QStringLiteral("%1: %2").arg(value.caption, value.text);
        else
            lines << QStringLiteral("%1: %2 (bisher %3)")
                         .arg(value.caption, value.text, FieldCheck::display(*value.field, before));
    }
    return lines;
}

bool FormValues::store(DatenBase& root) const
{
    if (!isUsable())
        return false;
    for (const Value& value : values)
        root.setValue(value.path, value.value);
    root.UpdateAll();
    return true;
}
