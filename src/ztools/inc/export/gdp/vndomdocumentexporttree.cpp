#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include "base/files/userfile.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const char* const kDtdName = "gdpdu-01-08-2002.dtd";

// A name and a value of a part "Name:Value" (the value only when there are
// exactly two pieces).
QPair<QString, QString> nameAndValue(const QString& part)
{
    const QStringList pieces = part.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return {pieces.value(0), pieces.size() == 2 ? pieces.at(1) : QString()};
}

} // namespace

QString vnDomDocumentExportTree::documentTypeName()
{
    return QStringLiteral("DataSet SYSTEM \"%1\"").arg(QLatin1String(kDtdName));
}

vnDomDocumentExportTree::vnDomDocumentExportTree() : vnDomDocumentTreeBase(documentTypeName()) {}

vnDomDocumentExportTree::~vnDomDocumentExportTree() = default;

bool vnDomDocumentExportTree::readTreeFile(const QString& path, int flag)
{
    vnDomDocumentTreeBase read(path);
    if (!read.vnDomDocumentTreeBase::readTreeFile(path, flag))
        return false;
    create(QStringLiteral("Export"), read);
    return true;
}

bool vnDomDocumentExportTree::writeTreeFile(const QString& path, int)
{
    QString text = QString::fromUtf8(withDeclaration());
    static const QRegularExpression delimiter(QStringLiteral("<(ColumnDelimiter|RecordDelimiter)>\\s*(&#\\d+;)\\s*</\\1>"));
    text.replace(delimiter, QStringLiteral("<\\1>\\2</\\1>"));
    return writeBytes(path, text.toUtf8());
}

QDomElement vnDomDocumentExportTree::createDataSet()
{
    QDomElement dataSet = erzeugeElement(QStringLiteral("DataSet"), QString(), QString(), QString());
    dataSet.appendChild(erzeugeElement(QStringLiteral("Version"), QStringLiteral("1.0"), QString(), QString()));
    QDomElement supplier = erzeugeElement(QStringLiteral("DataSupplier"), QString(), QString(), QString());
    for (const char* tag : {"Name", "Location", "Comment"})
        supplier.appendChild(erzeugeElement(QLatin1String(tag), QString(), QString(), QString()));
    dataSet.appendChild(supplier);
    QDomElement media = erzeugeElement(QStringLiteral("Media"), QString(), QString(), QString());
    media.appendChild(erzeugeElement(QStringLiteral("Name"), QStringLiteral("Datentraeger 1"), QString(), QString()));
    dataSet.appendChild(media);
    appendChild(dataSet);
    return media;
}

QDomElement vnDomDocumentExportTree::createTableElement(const QString& url, const QString& name,
                                                        const QString& description, const QString& columnNames,
                                                        const QString& columnTypes)
{
    QDomElement table = erzeugeElement(QStringLiteral("Table"), QString(), QString(), QString());
    table.appendChild(erzeugeElement(QStringLiteral("URL"), url, QString(), QString()));
    table.appendChild(erzeugeElement(QStringLiteral("Name"), name, QString(), QString()));
    table.appendChild(erzeugeElement(QStringLiteral("Description"), description, QString(), QString()));
    table.appendChild(erzeugeElement(QStringLiteral("UTF8"), QString(), QString(), QString()));
    table.appendChild(erzeugeElement(QStringLiteral("DecimalSymbol"), QStringLiteral(","), QString(), QString()));
    table.appendChild(erzeugeElement(QStringLiteral("DigitGroupingSymbol"), QString(), QString(), QString()));
    table.appendChild(createNestedElement({QStringLiteral("Range"), QStringLiteral("From:2")}));
    table.appendChild(createVariableLength(columnNames, columnTypes));
    return table;
}

QDomElement vnDomDocumentExportTree::createVariableLength(const QString& columnNames, const QString& columnTypes)
{
    QDomElement variable = erzeugeElement(QStringLiteral("VariableLength"), QString(), QString(), QString());
    // Character references in the file: a reader takes them as ";" and a
    // line feed, which a text node could not keep.
    QDomElement column = erzeugeElement(QStringLiteral("ColumnDelimiter"), QString(), QString(), QString());
    column.appendChild(createEntityReference(QStringLiteral("#59")));
    variable.appendChild(column);
    QDomElement record = erzeugeElement(QStringLiteral("RecordDelimiter"), QString(), QString(), QString());
    record.appendChild(createEntityReference(QStringLiteral("#10")));
    variable.appendChild(record);
    variable.appendChild(erzeugeElement(QStringLiteral("TextEncapsulator"), QStringLiteral("\""), QString(), QString()));

    const QStringList names = columnNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList types = columnTypes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (types.size() != names.size()) {
        types.clear();
        for (int i = 0; i < names.size(); ++i)
            types.append(QStringLiteral("AlphaNumeric"));
    }
    for (int i = 0; i < names.size(); ++i) {
        QDomElement entry = erzeugeElement(i == 0 ? QStringLiteral("VariablePrimaryKey") : QStringLiteral("VariableColumn"),
                                           QString(), QString(), QString());
        entry.appendChild(erzeugeElement(QStringLiteral("Name"), names.at(i), QString(), QString()));
        entry.appendChild(erzeugeElement(QStringLiteral("Description"), names.at(i), QString(), QString()));
        appendType(entry, types.at(i));
        variable.appendChild(entry);
    }
    return variable;
}

void vnDomDocumentExportTree::appendType(QDomElement& column, const QString& token)
{
    if (token.contains(QLatin1Char('>'))) {
        column.appendChild(createNestedElement(token.split(QLatin1Char('>'), Qt::SkipEmptyParts)));
        return;
    }
    if (token.contains(QLatin1Char('+'))) {
        appendFlatElements(column, token.split(QLatin1Char('+'), Qt::SkipEmptyParts));
        return;
    }
    const QStringList parts = token.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString word = parts.value(0);
    if (word == QLatin1String("Date") || word == QLatin1String("Numeric"))
        column.appendChild(createNestedElement(parts));
    else if (word == QLatin1String("AlphaNumeric"))
        appendFlatElements(column, parts);
    else
        appendFlatElements(column, {QStringLiteral("AlphaNumeric")});
}

QDomElement vnDomDocumentExportTree::createNestedElement(const QStringList& parts)
{
    const QString first = parts.value(0);
    QDomElement element = erzeugeElement(first, QString(), QString(), QString());
    const bool date = first == QLatin1String("Date");
    for (int i = 1; i < parts.size(); ++i) {
        QPair<QString, QString> part = nameAndValue(parts.at(i));
        if (date && part.first == QLatin1String("Format") && part.second.isEmpty())
            part.second = QStringLiteral("DD.MM.YYYY");
        element.appendChild(erzeugeElement(part.first, part.second, QString(), QString()));
    }
    if (date && parts.size() == 1)
        element.appendChild(erzeugeElement(QStringLiteral("Format"), QStringLiteral("DD.MM.YYYY"), QString(), QString()));
    return element;
}

void vnDomDocumentExportTree::appendFlatElements(QDomElement& parent, const QStringList& parts)
{
    const QString first = parts.value(0);
    parent.appendChild(erzeugeElement(first, QString(), QString(), QString()));
    for (int i = 1; i < parts.size(); ++i) {
        QPair<QString, QString> part = nameAndValue(parts.at(i));
        if (first == QLatin1String("AlphaNumeric") && part.first == QLatin1String("MaxLength") && part.second.isEmpty())
            part.second = QStringLiteral("255");
        parent.appendChild(erzeugeElement(part.first, part.second, QString(), QString()));
    }
}

bool writeGdpduDtd(const QString& folder, QString* error)
{
    QFile source(QStringLiteral(":/gdpdu/%1").arg(QLatin1String(kDtdName)));
    QString reason;
    KvoPlatformApi::WriteError writeError;
    if (!source.open(QIODevice::ReadOnly))
        reason = source.errorString();
    else if (!KvoPlatformApi::UserFile::write(QStringLiteral("%1/%2").arg(folder, QLatin1String(kDtdName)), source.readAll(),
                                              &writeError))
        reason = KvoPlatformApi::WholeFileWriter::describe(writeError);
    if (error)
        *error = reason;
    return reason.isEmpty();
}
