// fenu-manualpdf: the manuals as PDF files, made of the help's manual pages.
//   fenu-manualpdf --output <folder> <help folder> <table>
// The table (resources/help/handbuch/handbuecher.tsv) names each code and its
// page; the PDF "<code>.pdf" is the page laid out on A4.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 5 || arguments.at(1) != QLatin1String("--output")) {
        err << "fenu-manualpdf --output <folder> <help folder> <table>\n";
        return 2;
    }
    const QDir output(arguments.at(2));
    const QDir help(arguments.at(3));
    QFile table(arguments.at(4));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << table.fileName() << ": nicht lesbar\n";
        return 1;
    }
    QDir().mkpath(output.path());
    int line = 0;
    for (const QString& row : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        ++line;
        if (row.trimmed().isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = row.split(QLatin1Char('\t'));
        QFile page(help.filePath(fields.value(1)));
        if (fields.size() != 2 || fields.at(0).contains(QLatin1Char('/')) || !page.open(QIODevice::ReadOnly)) {
            err << table.fileName() << ":" << line << ": Code und lesbare Seite erwartet\n";
            return 1;
        }
        QTextDocument document;
        document.setHtml(QString::fromUtf8(page.readAll()));
        QPdfWriter pdf(output.filePath(fields.at(0) + QStringLiteral(".pdf")));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20)));
        pdf.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        pdf.setCreator(QStringLiteral("fenu"));
        document.print(&pdf);
    }
    return 0;
}
