#include "imports/xml/importxml.h"

#include "core/text/checkedreader.h"
#include "imports/booking/importtypes.h"
#include "imports/tree/vnimporttree.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

namespace {

const QString kRoot = QStringLiteral("FenuBuchungen");

QString lineError(const QXmlStreamReader& xml, const QString& reason)
{
    return QStringLiteral("Zeile %1: %2").arg(xml.lineNumber()).arg(reason);
}

// The bookings of the file by source; false with the reasons when the file
// is not ours or holds a malformed booking.
bool parse(const QByteArray& bytes, QList<QPair<QString, HbsQifBuchungListe>>& sources, QStringList& errors)
{
    QXmlStreamReader xml(bytes);
    QDomDocument scratch;
    bool rootSeen = false;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString tag = xml.name().toString();
        if (!rootSeen) {
            if (tag != kRoot) {
                errors << lineError(xml, QStringLiteral("keine Buchungsdatei (Wurzel \"%1\")").arg(tag));
                return false;
            }
            rootSeen = true;
        } else if (tag == QLatin1String("Import")) {
            source = xml.attributes().value(QStringLiteral("quelle")).toString();
            sources.append({source, {}});
        } else if (tag == QLatin1String("Buchung")) {
            const qint64 line = xml.lineNumber();
            QDomElement e = scratch.createElement(tag);
            for (const QXmlStreamAttribute& a : xml.attributes())
                e.setAttribute(a.name().toString(), a.value().toString());
            while (xml.readNextStartElement()) {
                QDomElement child = scratch.createElement(xml.name().toString());
                child.appendChild(scratch.createTextNode(xml.readElementText()));
                e.appendChild(child);
            }
            HbsQifBuchung booking;
            QString reason;
            if (sources.isEmpty())
                errors << QStringLiteral("Zeile %1: Buchung außerhalb eines Imports").arg(line);
            else if (!vnImportTree::fromElement(e, booking, &reason))
                errors << QStringLiteral("Zeile %1: %2").arg(line).arg(reason);
            else
                sources.last().second.append(booking);
        }
    }
    if (xml.hasError())
        errors << lineError(xml, rootSeen ? QStringLiteral("Die Datei bricht ab oder ist kein gültiges XML (%1)")
                                                .arg(xml.errorString())
                                          : QStringLiteral("kein XML"));
    return errors.isEmpty();
}

} // namespace

int testImportDescription(int id, QString& description, int&)
{
    switch (id) {
    case ImportXml::kXmlImportId:
        description = QStringLiteral("XML-Buchungen");
        return 1;
    case 25:
    case 1355:
    case 1356:
    case 1360:
    case 1361:
    case 1368:
        description = QStringLiteral("Bankumsätze");
        return 1;
    case 1367:
    case 1369:
    case 1370:
        description = QStringLiteral("Buchungen");
        return 1;
    default:
        return 0;
    }
}

int readImportFileXML(int, int&, const QString& file, int currencyType, int&, vnImportTree& tree,
                      QStringList* errors)
{
    QStringList reasons;
    QList<QPair<QString, HbsQifBuchungListe>> sources;
    QString problem;
    QFile in(file);
    if (currencyType != HbsQifBuchung::kEuro)
        reasons << QStringLiteral("Nur Buchungen in Euro werden gelesen");
    else if (!in.open(QIODevice::ReadOnly))
        reasons << QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(in.errorString());
    else if (in.size() > ImportXml::kMaxFileBytes)
        reasons << QStringLiteral("Die Datei ist größer als %1 MB").arg(ImportXml::kMaxFileBytes / (1024 * 1024));
    else if (const QByteArray bytes = in.readAll();
             !KvoPlatformApi::CheckedReader::checkXml(bytes, ImportXml::kMaxFileBytes, &problem,
                                                      KvoPlatformApi::CheckedReader::Doctype::Bare))
        reasons << problem;
    else
        parse(bytes, sources, reasons);
    if (!reasons.isEmpty()) {
        if (errors)
            *errors << reasons;
        return 0;
    }
    int total = 0;
    int added = 0;
    for (const auto& [source, bookings] : sources) {
        total += bookings.size();
        added += tree.create(source, bookings);
    }
    if (total == 0)
        return 0;
    return added > 0 ? added : -1;
}

int writeImportFileXML(int, const vnImportTree& tree, const QString& file, QString* error)
{
    vnDomDocumentTreeBase out(kRoot);
    QDomElement root = out.createElement(kRoot);
    root.setAttribute(QStringLiteral("version"), 1);
    out.appendChild(root);
    const int written = tree.toDocument(out, root);
    if (written == 0)
        return 0;
    if (!out.writeTreeFile(file, 1)) {
        if (error)
            *error = out.errorString();
        return -1;
    }
    return written;
}
