#include "mainapp/casefilenames.h"

#include "core/case/casefileversion.h"
#include "core/files/filenamehelper.h"
#include "gui/application/vncommonapplication.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString personName(const QString& first, const QString& last, bool firstNameFirst)
{
    const QString separator
        = first.isEmpty() || last.isEmpty() ? QString() : (firstNameFirst ? QStringLiteral(" ") : QStringLiteral(", "));
    return firstNameFirst ? first + separator + last : last + separator + first;
}

QString defaultSaveAsName(const SaveAsNameParts& parts)
{
    QString person = personName(parts.firstName, parts.lastName, parts.firstNameFirst);
    bool keepAsItIs = false;
    const QString original = QFileInfo(parts.originalFile).completeBaseName();
    if (!original.isEmpty()
        && original
               != person + QStringLiteral(" - ")
                      + vnCommonApplication::getCurrentFileModiShortFileDescription(parts.mode)) {
        person = original;
        keepAsItIs = true;
    }
    if (!parts.profitTakeoverFile.isEmpty()) {
        const QRegularExpression lastYear(QStringLiteral("EÜR %1$").arg(CaseFileVersion::kTaxYear));
        person = QFileInfo(parts.profitTakeoverFile)
                     .completeBaseName()
                     .replace(lastYear, QStringLiteral("EÜR %1").arg(CaseFileVersion::kTaxYear + 1));
        keepAsItIs = true;
    }
    for (const QString& name : {parts.caseName,
                                personName(parts.entrepreneurFirstName, parts.entrepreneurLastName, parts.firstNameFirst),
                                parts.firm, parts.firstPlate}) {
        if (!person.isEmpty())
            break;
        person = name.trimmed();
    }

    QString name = FileNameHelper::removeInvalidCharsFromFileName(person);
    if (!name.isEmpty() && !parts.planning) {
        if (!keepAsItIs)
            name = vnCommonApplication::getCurrentFileModiShortFileDescription(name, parts.mode);
        return name + parts.extension;
    }
    const QString numbered = parts.planning ? QStringLiteral("Planspiel%1") : QStringLiteral("Datei%1");
    for (int n = 1;; ++n) {
        const QString candidate
            = vnCommonApplication::getCurrentFileModiShortFileDescription(numbered.arg(n), parts.mode)
              + parts.extension;
        if (!parts.taken || !parts.taken(candidate))
            return candidate;
    }
}

QString sampleCaseFileName(PROGRAM_MODE mode, const QString& folder, bool secondProductLine)
{
    QString stem;
    if (mode == PROGRAM_MODE::EUE)
        stem = secondProductLine ? QStringLiteral("GEW") : QStringLiteral("eur");
    else if (mode == PROGRAM_MODE::FAHRTENBUCH)
        stem = QStringLiteral("fabu");
    else
        return QString();
    // Of the year the mode's case files are for, as every case file of the mode.
    return QDir(folder).filePath(QStringLiteral("muster.%1%2").arg(stem).arg(CaseFileVersion::kTaxYear));
}
