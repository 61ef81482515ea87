#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class QXmlStreamReader;
class TSteuer;

// The DOM tree of a computation that the regression run keeps beside a case
// (TSteuer::writeDOMTree, compareDOMTree). Two forms:
//   compact  the results: incomes, taxable income, the taxes fixed, the
//            amounts credited and the balance ("taxOnly": only the taxes
//            fixed and the balance)
//   detail   every variable of the computation that has a value, but the
//            what-if (delta) variables
// With "withParts" the partial computations follow as "Teil[<i>].<name>",
// with "withNextYear" the next year's computation as "Folgejahr.<name>".
//
// File format (UTF-8, values sorted by name, no time stamp, so that two runs
// over the same case give the same bytes):
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Steuerberechnung form="compact" steuern="0" teile="0" folgejahr="0">
//    <Wert name="FestzusetzendeEinkommensteuer">1.234,00</Wert>
//   </Steuerberechnung>
// The attributes say what the file holds: a compare builds its side the same
// way, so a reference made with the partial computations is compared with
// them.
struct ComputationTreeShape
{
    bool detail = false;
    bool taxOnly = false;
    bool withParts = false;
    bool withNextYear = false;
};

class ComputationTree
{
public:
    using Values = QMap<QString, QString>;

    static Values values(const TSteuer& steuer, const ComputationTreeShape& shape);
    static QByteArray toXml(const Values& values, const ComputationTreeShape& shape);
    // A tree file is read whole up to this size.
    static constexpr qint64 kMaxXmlBytes = 64 * 1024 * 1024;
    // Reads a tree file; false with the reason when it is no tree of this
    // format (beyond the size or depth CheckedReader allows, bad XML, another
    // root, a value without a name). A later value of one name replaces an
    // earlier one.
    static bool fromXml(const QByteArray& xml, Values* values, ComputationTreeShape* shape, QString* error);
    // Reads the "Wert" elements below the reader's current element (others
    // are skipped) into values; false with the reason (a value without a
    // name, bad XML).
    static bool readValues(QXmlStreamReader& reader, Values* values, QString* error);
    // A value of the compact tree's tax-only form (also of a partial or next
    // year's computation).
    static bool isTaxName(const QString& name);
    // The file of a form beside a case: <folder>/<case file name>.compact.xml
    // or .detail.xml.
    static QString fileName(const QString& folder, const QString& caseFileName, bool detail);
};
