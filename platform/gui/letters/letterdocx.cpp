#include "gui/letters/letterdocx.h"

#include "base/files/userfile.h"
#include "gui/letters/basedocx.h"
#include "office/docxbasedocument.h"
#include "widgets/text/ownresourcedocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KVO {

QString LetterDocx::fileName(const QString& title, const QDate& date)
{
    QString name = title.simplified();
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    }
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return QStringLiteral("%1 %2.docx").arg(name, date.toString(QStringLiteral("dd.MM.yyyy")));
}

LetterDocx::Outcome LetterDocx::write(const QString& title, const QString& html,
                                      const QHash<QString, QString>& letterhead, const QString& templatesDir,
                                      const QString& lettersDir, QString* path, QString* error)
{
    path->clear();
    QString reason;
    if (!BaseDocument::create(templatesDir, &reason)) {
        *error = QStringLiteral("%1 (Ordner %2)").arg(reason, templatesDir);
        return Outcome::NotSaved;
    }
    DocxBaseDocument base;
    if (!base.read(BaseDocument::path(templatesDir), BaseDocument::placeholder(), error))
        return Outcome::BaseDocumentBroken;
    OwnResourceDocument letter;
    letter.setCappedHtml(html);
    const QByteArray bytes = base.filled(letter, letterhead);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("Das Dokument konnte nicht zusammengestellt werden.");
        return Outcome::NotSaved;
    }
    if (!KvoPlatformApi::UserFile::makePrivateFolder(lettersDir)) {
        *error = QStringLiteral("Der Ordner der Briefe kann nicht angelegt werden: %1").arg(lettersDir);
        return Outcome::NotSaved;
    }
    const QString name = fileName(title, QDate::currentDate());
    const QString stem = name.left(name.size() - 5);
    // A letter never replaces another: a taken name tries the next.
    for (int n = 1; n < 1000; ++n) {
        const QString target =
            QDir(lettersDir).filePath(n == 1 ? name : QStringLiteral("%1 (%2).docx").arg(stem).arg(n));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        KvoPlatformApi::WriteError written;
        if (KvoPlatformApi::UserFile::write(target, bytes, &written)) {
            *path = target;
            return Outcome::Saved;
        }
        *error = QStringLiteral("Der Brief kann im Ordner %1 nicht gespeichert werden. %2")
                     .arg(lettersDir, KvoPlatformApi::WholeFileWriter::describe(written));
        return Outcome::NotSaved;
    }
    *error = QStringLiteral("Der Brief kann im Ordner %1 nicht gespeichert werden.").arg(lettersDir);
    return Outcome::NotSaved;
}

} // namespace KVO
