// The sample-letter pages' lists and the preparation of the letters'
// folders (HelpMBriefe, helpmbriefe.h).
#include "gui/letters/helpmbriefe.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "gui/letters/basedocx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kVariablesFile = QStringLiteral("Variablen.html");

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString listStart(const QString& cssClass, const QString& heading)
{
    QString html = QStringLiteral("<div class=\"mbrList %1\">").arg(cssClass);
    if (!heading.isEmpty())
        html += QStringLiteral("<h3>%1</h3>").arg(escaped(heading));
    return html;
}

QString folderNote(const QString& text, const QString& folder)
{
    return QStringLiteral("<p class=\"mbrFolder\">%1 %2</p>").arg(text, escaped(QDir::toNativeSeparators(folder)));
}

QString entry(const KVO::Musterbrief& letter, bool links)
{
    if (!links)
        return QStringLiteral("<li>%1</li>").arg(escaped(letter.title));
    return QStringLiteral("<li><a href=\"mbrbrowser:///%1/%2\">%3</a></li>")
        .arg(letter.kind)
        .arg(letter.id)
        .arg(escaped(letter.title));
}

QString entries(const QList<KVO::Musterbrief>& letters, bool links)
{
    QString html = QStringLiteral("<ul>");
    for (const KVO::Musterbrief& letter : letters)
        html += entry(letter, links);
    return html + QStringLiteral("</ul>");
}

// "0" and "ALL" stand for every group; else the group's number (0: none).
int groupOf(const QString& value, bool* all)
{
    *all = value == QLatin1String("ALL") || value == QLatin1String("0");
    return value.toInt();
}

bool hasAdaptedCopy(const KVO::Musterbrief& letter, const QString& templatesDir)
{
    return QFileInfo(QDir(templatesDir).filePath(QFileInfo(letter.source).fileName())).isFile();
}

struct Variable
{
    QString macro;
    QString meaning;
};

QList<Variable> variables()
{
    QList<Variable> list;
    QFile table(QStringLiteral(":/letters/variablen.tsv"));
    if (!table.open(QIODevice::ReadOnly))
        return list;
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (!line.startsWith(QLatin1Char('#')) && fields.size() == 2)
            list.append({fields.at(0).trimmed(), fields.at(1).trimmed()});
    }
    return list;
}

QString variableTable(bool values)
{
    QString html = QStringLiteral("<table class=\"mbrVariablen\"><tr><th>Variable</th><th>Bedeutung</th>%1</tr>")
                       .arg(values ? QStringLiteral("<th>Wert im geöffneten Fall</th>") : QString());
    for (const Variable& variable : variables()) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(escaped(variable.macro), escaped(variable.meaning));
        // The engine puts the case's value in escaped: shown as written.
        if (values)
            html += QStringLiteral("<td>%1</td>").arg(vn_replaceMacroText(variable.macro));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Each preparation runs once per folder and session.
bool firstTime(const QString& what, const QString& folder)
{
    static QSet<QString> done;
    const QString key = what + QLatin1Char('\n') + QDir::cleanPath(folder);
    if (done.contains(key))
        return false;
    done.insert(key);
    return true;
}

bool makeFolders(const QString& lettersDir, const QString& templatesDir)
{
    return KvoPlatformApi::UserFile::makePrivateFolder(lettersDir)
           && KvoPlatformApi::UserFile::makePrivateFolder(templatesDir);
}

} // namespace

namespace KVO {

bool HelpMBriefe::convertMusterbriefTemplate(const QString& lettersDir, const QString& templatesDir)
{
    if (makeFolders(lettersDir, templatesDir) && firstTime(QStringLiteral("template"), templatesDir))
        BaseDocument::create(templatesDir, nullptr);
    return QFileInfo(BaseDocument::path(templatesDir)).isFile();
}

bool HelpMBriefe::convertMusterbriefVariableList(const QString& lettersDir, const QString& templatesDir)
{
    const QString path = QDir(templatesDir).filePath(kVariablesFile);
    if (makeFolders(lettersDir, templatesDir) && firstTime(QStringLiteral("variables"), templatesDir)
        && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        const QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"/>"
                                            "<title>Variablen der Musterbriefe</title></head><body>\n"
                                            "<h1>Variablen der Musterbriefe</h1>\n%1\n</body></html>\n")
                                 .arg(variableTable(false));
        KvoPlatformApi::WriteError error;
        if (!KvoPlatformApi::UserFile::write(path, page.toUtf8(), &error)) {
            vn_logWarning(QStringLiteral("Variablenliste der Musterbriefe %1 nicht geschrieben: %2")
                              .arg(path, KvoPlatformApi::WholeFileWriter::describe(error)));
            return false;
        }
    }
    return QFileInfo(path).isFile();
}

QString HelpMBriefe::getMusterbriefHtmlList(const QString& kind, const QString& value, const QString& extra1,
                                            const QString& extra2, bool links, const QString& lettersDir,
                                            const QString& templatesDir)
{
    const bool adaptedOnly = kind == QLatin1String("TEMPLATE");
    if (kind != QLatin1String("GROUP") && !adaptedOnly)
        return QString();
    bool all = false;
    const int group = groupOf(value, &all);
    QString html = listStart(QStringLiteral("mbrLetters"), extra1);
    int listed = 0;
    for (int kindOfLetter = 1; !groupTitle(kindOfLetter).isEmpty(); ++kindOfLetter) {
        if (!all && kindOfLetter != group)
            continue;
        QList<Musterbrief> letters;
        for (const Musterbrief& letter : programLetters()) {
            if (letter.kind == kindOfLetter && (!adaptedOnly || hasAdaptedCopy(letter, templatesDir)))
                letters.append(letter);
        }
        if (letters.isEmpty())
            continue;
        listed += letters.size();
        html += QStringLiteral("<h4>%1</h4>").arg(escaped(groupTitle(kindOfLetter))) + entries(letters, links);
    }
    if (listed == 0)
        html += QStringLiteral("<p>%1</p>").arg(escaped(extra2.isEmpty() ? QStringLiteral("Keine Musterbriefe.") : extra2));
    return html + folderNote(QStringLiteral("Ihre Briefe werden gespeichert in"), lettersDir) + QStringLiteral("</div>");
}

QString HelpMBriefe::getMusterbriefVorlageHtmlList(const QString& value, const QString& extra1, bool links,
                                                   const QString& templatesDir, const QString& association)
{
    QString html = listStart(QStringLiteral("mbrTemplates"), extra1);
    QList<Musterbrief> letters;
    if (!association.isEmpty()) {
        letters = folderLetters(templatesDir, kAssociationKind);
        html += QStringLiteral("<h4>%1</h4>").arg(escaped(QStringLiteral("Schreiben von %1").arg(association)));
    } else {
        bool all = false;
        const int group = groupOf(value, &all);
        for (const Musterbrief& letter : programLetters()) {
            if ((all || letter.kind == group) && hasAdaptedCopy(letter, templatesDir))
                letters.append(letter);
        }
    }
    html += letters.isEmpty() ? QStringLiteral("<p>Keine Vorlagen.</p>") : entries(letters, links);
    return html + folderNote(QStringLiteral("Vorlagen und Briefbogen liegen in"), templatesDir) + QStringLiteral("</div>");
}

QString HelpMBriefe::getMusterbriefVariableHtmlList(bool values, const QString& templatesDir, const QString& association)
{
    const QString heading = association.isEmpty() ? QStringLiteral("Variablen der Musterbriefe")
                                                   : QStringLiteral("Variablen der Musterbriefe (%1)").arg(association);
    return listStart(QStringLiteral("mbrVariables"), heading) + variableTable(values)
           + folderNote(QStringLiteral("Die Liste liegt auch als %1 in").arg(kVariablesFile), templatesDir)
           + QStringLiteral("</div>");
}

QString HelpMBriefe::getMusterbriefImportHtmlList(bool links)
{
    QList<Musterbrief> reasons;
    for (const Musterbrief& letter : programLetters()) {
        if (letter.id >= 10 && letter.id <= 19)
            reasons.append(letter);
    }
    return listStart(QStringLiteral("mbrImport"), QStringLiteral("Begründungen für den Einspruch"))
           + entries(reasons, links) + QStringLiteral("</div>");
}

} // namespace KVO
