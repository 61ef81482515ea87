#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// A DOCX file read back by an independent reader, a word processor's
// library (python-docx, package python3-docx of scripts/setup, run by
// tests/support/docxtext.py): what a user's word processor would find in it.
struct DocxReadBack
{
    // False when the reader is not installed (the test then skips).
    bool available = false;
    // Why the file does not open as a document; empty when it does.
    QString error;
    QStringList paragraphs;
    // The Unix mode of each part as unzip would give it (0644: 420).
    QMap<QString, int> modes;

    QString text() const { return paragraphs.join(QLatin1Char('\n')); }
};

DocxReadBack readDocxBack(const QString& path);

// A small DOCX package a word processor opens: the content types, the
// package's relation to the document and the document's XML.
QByteArray minimalDocx(const QByteArray& documentXml);

// In a test function: reads the file back, skips the test when the reader is
// missing, fails when the file does not open or a part would unpack
// unreadable (mode other than 0644).
#define FENU_READ_DOCX_BACK(variable, path)                                                                            \
    const DocxReadBack variable = readDocxBack(path);                                                                  \
    if (!variable.available)                                                                                           \
        QSKIP("python3-docx (scripts/setup) is not installed");                                                        \
    QVERIFY2(variable.error.isEmpty(), qPrintable(variable.error));                                                    \
    for (auto it = variable.modes.cbegin(); it != variable.modes.cend(); ++it)                                         \
        QVERIFY2(it.value() == 0644, qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(it.value(), 0, 8)))
