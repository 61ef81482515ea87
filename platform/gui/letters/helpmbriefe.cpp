#include "gui/letters/helpmbriefe.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "core/macro/macrotext.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/interaction/userinteraction.h"
#include "widgets/text/ownresourcedocument.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A letter read from a folder is outside input: larger ones are refused,
// and so is anything but a regular file (a pipe, a device).
constexpr qint64 kMaxLetterBytes = 1 << 20;

QString readFolderLetter(const QString& path)
{
    return QString::fromUtf8(KvoPlatformApi::UserFile::readChosen(path, kMaxLetterBytes).bytes);
}

QString readProgramLetter(const QString& resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Shows a letter read-only; the copy goes where the user says.
class LetterDialog : public QDialog
{
public:
    LetterDialog(QWidget* parent, const QString& title, const QString& html, const QString& lettersDir)
        : QDialog(parent), m_html(html), m_lettersDir(lettersDir), m_title(title)
    {
        setObjectName(QStringLiteral("vnMusterbrief"));
        setWindowTitle(title);
        // A template of the user's folder may name any file as a picture.
        auto* text = new KVO::OwnResourceBrowser;
        text->setObjectName(QStringLiteral("letterText"));
        text->setCappedHtml(html);
        auto* buttons = new QDialogButtonBox;
        QPushButton* copy = buttons->addButton(QStringLiteral("Kopie speichern …"), QDialogButtonBox::ActionRole);
        buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
        connect(copy, &QPushButton::clicked, this, &LetterDialog::saveCopy);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(buttons);
        resize(700, 800);
    }

private:
    void saveCopy()
    {
        const QString proposed = QDir(m_lettersDir).filePath(m_title + QStringLiteral(".html"));
        QString path = vnFileDialog::getSaveFileName(this, QStringLiteral("Brief speichern"), proposed,
                                                     QStringLiteral("HTML-Dateien (*.html)"));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".html");
        if (!KvoPlatformApi::UserFile::write(path, m_html.toUtf8()))
            kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Der Brief konnte nicht gespeichert werden."))
                                      .withFileName(path));
    }

    QString m_html;
    QString m_lettersDir;
    QString m_title;
};

} // namespace

namespace KVO {

bool HelpMBriefe::getMusterbriefDirectory(QString& lettersDir, QString& templatesDir, bool create,
                                          const QString& clientDir, const QString& templateDir)
{
    const QString home = KVO_ApplicationDirectories::getWriteableHomeDir();
    lettersDir = clientDir.isEmpty() ? home + QStringLiteral("Musterbriefe")
                                     : QDir(clientDir).filePath(QStringLiteral("Musterbriefe"));
    templatesDir = templateDir.isEmpty() ? home + QStringLiteral("Musterbriefvorlagen") : templateDir;
    lettersDir = QDir::cleanPath(lettersDir);
    templatesDir = QDir::cleanPath(templatesDir);
    if (create) {
        KvoPlatformApi::UserFile::makePrivateFolder(lettersDir);
        KvoPlatformApi::UserFile::makePrivateFolder(templatesDir);
    }
    return QFileInfo(lettersDir).isDir() && QFileInfo(templatesDir).isDir();
}

QList<Musterbrief> HelpMBriefe::programLetters()
{
    QList<Musterbrief> letters;
    QFile table(QStringLiteral(":/letters/letters.tsv"));
    if (!table.open(QIODevice::ReadOnly))
        return letters;
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 4 || fields.size() == 5)
            letters.append({fields.at(0).toInt(), fields.at(1).toInt(), fields.at(3).trimmed(),
                            QStringLiteral(":/letters/") + fields.at(2).trimmed()});
    }
    return letters;
}

QList<Musterbrief> HelpMBriefe::folderLetters(const QString& folder, int kind)
{
    QList<Musterbrief> letters;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.html")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files)
        letters.append({letters.size() + 1, kind, file.completeBaseName(), file.filePath()});
    return letters;
}

} // namespace KVO

bool musterbriefeActivated(int id, int kind, const QString& lettersDir, const QString& templatesDir, QWidget* parent)
{
    const bool association = kind >= KVO::HelpMBriefe::kAssociationKind;
    const QList<KVO::Musterbrief> letters =
        association ? KVO::HelpMBriefe::folderLetters(templatesDir, kind) : KVO::HelpMBriefe::programLetters();
    for (const KVO::Musterbrief& letter : letters) {
        if (letter.id != id || (!association && letter.kind != kind && kind != 0))
            continue;
        QString html;
        if (association) {
            html = readFolderLetter(letter.source);
        } else {
            // Files of the folders are outside input: shown as written; only
            // the program's own letters are filled with the case's values.
            const QString adapted = QDir(templatesDir).filePath(QFileInfo(letter.source).fileName());
            html = QFileInfo(adapted).isFile()
                       ? readFolderLetter(adapted)
                       : vn_replaceMacroText(readProgramLetter(QStringLiteral(":/letters/briefkopf.html"))
                                             + readProgramLetter(letter.source));
        }
        LetterDialog dialog(parent, letter.title, html, lettersDir);
        KvoServices::runModalDialog(dialog);
        return true;
    }
    kvoMessageHinweis(parent, QStringLiteral("Dieser Musterbrief ist nicht vorhanden."));
    return false;
}
