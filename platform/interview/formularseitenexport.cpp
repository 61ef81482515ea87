#include "interview/formularseitenexport.h"

#include "base/files/userfile.h"
#include "interview/formularinhalt.h"

#include <QDir>

namespace FormularSeitenExport {

namespace {

const int kFormOfTheReturn = 3;

} // namespace

QString baseName(const FormularSeite& page)
{
    return QStringLiteral("%1-%2-%3")
        .arg(page.number(), 4, 10, QLatin1Char('0'))
        .arg(static_cast<int>(page.owner()))
        .arg(page.entry(), 3, 10, QLatin1Char('0'));
}

QByteArray rendition(const FormularSeite& page)
{
    const FormDocumentForm& form = page.content();
    QString text = QStringLiteral("Seite %1 Art %2 Besitzer %3 Eintrag %4\nTitel: %5\n")
                       .arg(page.number())
                       .arg(page.kind())
                       .arg(static_cast<int>(page.owner()))
                       .arg(page.entry())
                       .arg(form.title);
    if (!form.group.isEmpty())
        text += QStringLiteral("Gruppe: %1\n").arg(form.group);
    for (const FormDocumentRow& row : form.rows) {
        if (row.isSection)
            text += QStringLiteral("[%1]\n").arg(row.label);
        else
            text += row.label + QLatin1Char('\t') + row.value + QLatin1Char('\n');
    }
    if (!form.html.isEmpty())
        text += QStringLiteral("HTML:\n") + form.html + QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray elsterData(const FormularSeite& page)
{
    if (page.kind() != kFormOfTheReturn || page.content().rows.isEmpty())
        return QByteArray();
    QString text = QStringLiteral("<ElsterData Formular=\"%1\" Besitzer=\"%2\" Eintrag=\"%3\">\n")
                       .arg(page.number())
                       .arg(static_cast<int>(page.owner()))
                       .arg(page.entry());
    for (const FormDocumentRow& row : page.content().rows) {
        if (row.isSection || row.value.isEmpty())
            continue;
        text += QStringLiteral("<Feld Bezeichnung=\"%1\">%2</Feld>\n").arg(row.label.toHtmlEscaped(), row.value.toHtmlEscaped());
    }
    return text.toUtf8();
}

bool printable(const FormularSeite& page)
{
    return !page.content().isEmpty();
}

bool exportTo(const FormularSeite& page, const QString& folder, bool annex)
{
    if (!printable(page))
        return false;
    const QString base = QDir(folder).filePath(baseName(page));
    if (!KvoPlatformApi::UserFile::write(base + (annex ? QStringLiteral(".anl") : QStringLiteral(".frm")), rendition(page)))
        return false;
    const QByteArray elster = elsterData(page);
    return elster.isEmpty() || KvoPlatformApi::UserFile::write(base + QStringLiteral("elsterdata.xml"), elster);
}

} // namespace FormularSeitenExport
