#pragma once

#include "gui/xml/vndomdocumenttreebase.h"

#include <QStringList>

// The index "index.xml" of the data-access export: the element tree of a
// GDPdU description (DataSet, Media, one Table per table file), valid
// against the document type "gdpdu-01-08-2002.dtd" it names.
class vnDomDocumentExportTree : public vnDomDocumentTreeBase
{
public:
    // The document type of the index.
    static QString documentTypeName();

    vnDomDocumentExportTree();
    ~vnDomDocumentExportTree() override;

    // Reads a description file and keeps it below the element "Export".
    bool readTreeFile(const QString& path, int flag) override;
    // Writes the index; the delimiters stand as bare character references,
    // without the indentation around them that would change them.
    bool writeTreeFile(const QString& path, int flag) override;

    // DataSet with Version, DataSupplier and Media (named "Datentraeger 1");
    // answers Media.
    QDomElement createDataSet();
    // The Table of one table file: URL, Name, Description, the encoding
    // UTF8, decimal comma without grouping, records from line 2, then the
    // columns (names and type tokens separated by ";").
    QDomElement createTableElement(const QString& url, const QString& name, const QString& description,
                                   const QString& columnNames, const QString& columnTypes);
    // VariableLength: the delimiters ";" and line feed, the text delimiter
    // '"', then one column per name: the first as the primary key. When the
    // numbers of names and types differ, every column is AlphaNumeric.
    QDomElement createVariableLength(const QString& columnNames, const QString& columnTypes);
    // The element of the first part with the further parts ("Name:Value")
    // as its children.
    QDomElement createNestedElement(const QStringList& parts);
    // The element of the first part and those of the further parts side by
    // side under the parent.
    void appendFlatElements(QDomElement& parent, const QStringList& parts);

private:
    // The type elements of one token under the column; a token that names
    // no type gives AlphaNumeric.
    void appendType(QDomElement& column, const QString& token);
};

// Writes the document type definition "gdpdu-01-08-2002.dtd" into the
// folder; false with the reason when it cannot.
bool writeGdpduDtd(const QString& folder, QString* error = nullptr);
