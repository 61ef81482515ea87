// fenu-belege: the stand-in receipt collector. It hands the receipts of a
// CSV file (format in receiptdump.h) over to the program, which takes them
// with "Belege aus dem Belegsammler …" into "Zuordnung der Buchungen".
//
//   fenu-belege FILE
//
// The program must not run meanwhile. Exit status: 0 handed over, 1 the
// program runs, 2 bad arguments or a file with errors (nothing handed over).
#include "receiptdump.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

enum ExitStatus { HandedOver = 0, ProgramRuns = 1, Refused = 2 };

int fail(const QString& text, int status)
{
    QTextStream(stderr) << "fenu-belege: " << text << '\n';
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Übergibt die Belege einer CSV-Datei an das Programm."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("datei"), QStringLiteral("Die CSV-Datei der Belege."));
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText(), Refused);
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return HandedOver;
    }
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("genau eine Datei angeben (--help zeigt das Format)"), Refused);

    const QString path = parser.positionalArguments().first();
    const ReceiptDump::Receipts receipts = ReceiptDump::read(path);
    if (!receipts.errors.isEmpty()) {
        QTextStream err(stderr);
        for (const TextLineError& error : receipts.errors)
            err << "fenu-belege: Zeile " << error.line << ": " << error.reason << '\n';
        return fail(QStringLiteral("nichts übergeben"), Refused);
    }
    if (ReceiptDump::programRunning())
        return fail(QStringLiteral("das Programm läuft; bitte beenden Sie es und übergeben dann die Belege"),
                    ProgramRuns);
    const int count = ReceiptDump::append(receipts.rows);
    QTextStream(stdout) << QStringLiteral("%1 Belege übergeben, %2 warten auf den Import.\n").arg(receipts.rows.size()).arg(count);
    return HandedOver;
}
