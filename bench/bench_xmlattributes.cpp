// A CAMT.053 statement whose one element carries that many attributes
// (default 100,000, 3.6 MB), read as the bank import reads it. Qt's XML
// readers compare each attribute with all before it; the checked reading
// refuses an element of more than CheckedReader::kMaxAttributes attributes
// before any of them runs. --before also times one pass of a bare
// QXmlStreamReader over the text: the reading ran two of them before.
// The goal: such a file refused in under a second.
//
//   build-release/bench/bench_xmlattributes [attributes] [--before]

#include "banking/bankstatement.h"

#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <cstdio>

int main(int argc, char** argv)
{
    const int count = argc > 1 && QByteArray(argv[1]) != "--before" ? QByteArray(argv[1]).toInt() : 100000;
    const bool before = QByteArray(argv[argc - 1]) == "--before";
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " attribut" + QByteArray::number(i) + "=\"wert\"";
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
                               "<Stmt" + attributes + "><Id>1</Id></Stmt></BkToCstmrStmt></Document>\n";
    std::printf("%d attributes, %.1f MB\n", count, double(content.size()) / (1024 * 1024));
    QElapsedTimer clock;
    if (before) {
        clock.start();
        QXmlStreamReader xml(content);
        while (!xml.atEnd())
            xml.readNext();
        std::printf("one pass of a bare QXmlStreamReader: %lld ms\n", clock.elapsed());
    }
    clock.start();
    const StatementParseResult result = BankStatementReader::parseCamt053(content);
    std::printf("the bank import's reading: %lld ms, %s\n", clock.elapsed(),
                result.error.isEmpty() ? "read" : qPrintable(QStringLiteral("refused: ") + result.error));
    return 0;
}
