#include "gui/letters/basedocx.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/letters/helpmbriefe.h"
#include "gui/links/runfile.h"
#include "gui/message/vnmessagebox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kFileName = QStringLiteral("Briefbogen.docx");
// The delivered document is the program's own; a larger one is no letterhead.
constexpr qint64 kMaxDeliveredBytes = 8 << 20;

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QByteArray delivered(QString* error)
{
    QFile file(KVO::BaseDocument::deliveredPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDeliveredBytes) {
        fail(error, QStringLiteral("Der mitgelieferte Briefbogen fehlt."));
        return QByteArray();
    }
    return file.readAll();
}

QString backupPath(const QString& templatesDir)
{
    const QString stem = QStringLiteral("Briefbogen (Sicherung %1)")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh-mm")));
    const QDir dir(templatesDir);
    QString path = dir.filePath(stem + QStringLiteral(".docx"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1 %2.docx").arg(stem).arg(n));
    return path;
}

QWidget* window()
{
    return vnCommonApplication::appMainWidget(false);
}

} // namespace

namespace KVO {

QString BaseDocument::path(const QString& templatesDir)
{
    return QDir(templatesDir).filePath(kFileName);
}

QString BaseDocument::deliveredPath()
{
    return KVO_ApplicationDirectories::getFilenameInResourceDir(QStringLiteral("zusatz/BriefbogenWeb.docx"));
}

QString BaseDocument::folder()
{
    const QString ruled = vn_replaceMacroText(QStringLiteral("$GET_ANGEPASSTEVORLAGEN_DIRECTORY"));
    if (!ruled.startsWith(QLatin1Char('$')))
        return QDir::cleanPath(ruled);
    QString lettersDir, templatesDir;
    HelpMBriefe::getMusterbriefDirectory(lettersDir, templatesDir, false, QString(), QString());
    return templatesDir;
}

bool BaseDocument::create(const QString& templatesDir, QString* error)
{
    const QString target = path(templatesDir);
    if (!KvoPlatformApi::UserFile::makePrivateFolder(templatesDir))
        return fail(error, QStringLiteral("Der Ordner kann nicht angelegt werden."));
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return true;
    const QByteArray bytes = delivered(error);
    if (bytes.isEmpty())
        return false;
    return KvoPlatformApi::UserFile::write(target, bytes)
           || fail(error, QStringLiteral("Der Briefbogen kann nicht geschrieben werden."));
}

bool BaseDocument::restore(const QString& templatesDir, QString* backup, QString* error)
{
    backup->clear();
    const QByteArray bytes = delivered(error);
    if (bytes.isEmpty())
        return false;
    if (!KvoPlatformApi::UserFile::makePrivateFolder(templatesDir))
        return fail(error, QStringLiteral("Der Ordner kann nicht angelegt werden."));
    const QString target = path(templatesDir);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        const QString kept = backupPath(templatesDir);
        if (!QFile::rename(target, kept))
            return fail(error, QStringLiteral("Der bisherige Briefbogen kann nicht gesichert werden."));
        *backup = kept;
    }
    if (KvoPlatformApi::UserFile::write(target, bytes))
        return true;
    if (!backup->isEmpty() && QFile::rename(*backup, target))
        backup->clear();
    return fail(error, QStringLiteral("Der Briefbogen kann nicht geschrieben werden."));
}

bool BaseDocument::open(const QString& templatesDir, QWidget* parent)
{
    return kvo_openOwnFile(path(templatesDir), parent);
}

} // namespace KVO

void kvo_editBaseDocument(const QString& templatesDir, QWidget* parent)
{
    const QString target = KVO::BaseDocument::path(templatesDir);
    QString error;
    if (!KVO::BaseDocument::create(templatesDir, &error)) {
        kvoMessageError(parent, KvoServices::MessageText(error).withFileName(target));
        return;
    }
    if (!KVO::BaseDocument::open(templatesDir, parent))
        kvoMessageHinweis(parent,
                          KvoServices::MessageText(QStringLiteral("Der Briefbogen konnte nicht geöffnet werden. Öffnen "
                                                                  "Sie ihn selbst."))
                              .withFileName(target));
}

bool kvo_restoreBaseDocument(const QString& templatesDir, QWidget* parent)
{
    kvoMessageQuestion question(parent,
                                QStringLiteral("Soll der Briefbogen auf den mitgelieferten zurückgesetzt werden? "
                                               "Ihr bisheriger Briefbogen bleibt als Sicherung im selben Ordner."),
                                false, QStringLiteral("Briefbogen zurücksetzen"));
    return question.isYes() && kvo_resetBaseDocument(templatesDir, parent);
}

bool kvo_resetBaseDocument(const QString& templatesDir, QWidget* parent)
{
    const QString target = KVO::BaseDocument::path(templatesDir);
    QString backup;
    QString error;
    if (!KVO::BaseDocument::restore(templatesDir, &backup, &error)) {
        kvoMessageError(parent, KvoServices::MessageText(error).withFileName(target));
        return false;
    }
    if (backup.isEmpty())
        kvoMessageHinweis(parent, KvoServices::MessageText(QStringLiteral("Der Briefbogen wurde zurückgesetzt."))
                                      .withFileName(target));
    else
        kvoMessageHinweis(parent, KvoServices::MessageText(QStringLiteral("Der Briefbogen wurde zurückgesetzt. "
                                                                          "Ihr bisheriger ist gesichert als %1."))
                                      .arg(QFileInfo(backup).fileName())
                                      .withFileName(target));
    return true;
}

void createBaseDocx()
{
    const QString folder = KVO::BaseDocument::folder();
    const QString target = KVO::BaseDocument::path(folder);
    const bool existed = QFileInfo::exists(target);
    QString error;
    if (!KVO::BaseDocument::create(folder, &error)) {
        kvoMessageError(window(), KvoServices::MessageText(error).withFileName(target));
        return;
    }
    kvoMessageHinweis(window(), KvoServices::MessageText(existed ? QStringLiteral("Der Briefbogen ist schon vorhanden.")
                                                                 : QStringLiteral("Der Briefbogen wurde angelegt."))
                                    .withFileName(target));
}

void editBaseDocx()
{
    kvo_editBaseDocument(KVO::BaseDocument::folder(), window());
}

void restoreBaseDocx()
{
    kvo_restoreBaseDocument(KVO::BaseDocument::folder(), window());
}
