#include "gui/letters/helpmbriefe.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "core/macro/macrotext.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/letters/basedocx.h"
#include "gui/letters/letterdocx.h"
#include "gui/letters/letterhead.h"
#include "gui/links/runfile.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "widgets/text/ownresourcedocument.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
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

// Shows a letter read-only; the copy goes where the user says, the letter
// for the word processor into the letters folder.
class LetterDialog : public QDialog
{
public:
    LetterDialog(QWidget* parent, const QString& title, const QString& html, const QString& body,
                 const QHash<QString, QString>& letterhead, const QString& lettersDir, const QString& templatesDir)
        : QDialog(parent), m_html(html), m_body(body), m_letterhead(letterhead), m_lettersDir(lettersDir),
          m_templatesDir(templatesDir), m_title(title), m_saved(new QLabel(this))
    {
        setObjectName(QStringLiteral("vnMusterbrief"));
        setWindowTitle(title);
        // A template of the user's folder may name any file as a picture.
        auto* text = new KVO::OwnResourceBrowser;
        text->setObjectName(QStringLiteral("letterText"));
        text->setCappedHtml(html);
        m_saved->setObjectName(QStringLiteral("letterSaved"));
        m_saved->setWordWrap(true);
        m_saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_saved->hide();
        auto* buttons = new QDialogButtonBox;
        QPushButton* word = buttons->addButton(QStringLiteral("In Textverarbeitung öffnen"), QDialogButtonBox::ActionRole);
        QPushButton* copy = buttons->addButton(QStringLiteral("Kopie speichern …"), QDialogButtonBox::ActionRole);
        QPushButton* edit = buttons->addButton(QStringLiteral("Briefbogen bearbeiten …"), QDialogButtonBox::ActionRole);
        QPushButton* reset = buttons->addButton(QStringLiteral("Briefbogen zurücksetzen …"), QDialogButtonBox::ActionRole);
        buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
        connect(word, &QPushButton::clicked, this, &LetterDialog::openInWordProcessor);
        connect(copy, &QPushButton::clicked, this, &LetterDialog::saveCopy);
        connect(edit, &QPushButton::clicked, this, [this] { kvo_editBaseDocument(m_templatesDir, this); });
        connect(reset, &QPushButton::clicked, this, [this] { kvo_restoreBaseDocument(m_templatesDir, this); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(m_saved);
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
        if (KvoServices::refuseOpenCaseFile(this, path))
            return;
        KvoPlatformApi::WriteError error;
        if (!KvoPlatformApi::UserFile::write(path, m_html.toUtf8(), &error))
            kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Der Brief konnte nicht gespeichert werden. %1"))
                                      .arg(KvoPlatformApi::WholeFileWriter::describe(error))
                                      .withFileName(path));
    }

    // The letter on the base document, saved and opened; the window names
    // the file (a desktop without a word processor says so itself).
    void openInWordProcessor()
    {
        QString path;
        QString error;
        const KVO::LetterDocx::Outcome outcome =
            KVO::LetterDocx::write(m_title, m_body, m_letterhead, m_templatesDir, m_lettersDir, &path, &error);
        if (outcome == KVO::LetterDocx::Outcome::BaseDocumentBroken) {
            kvoMessageQuestion question(
                this,
                KvoServices::MessageText(QStringLiteral("Der Briefbogen ist beschädigt und kann nicht verwendet werden: "
                                                        "%1\nSoll er auf den mitgelieferten zurückgesetzt werden?"))
                    .arg(error)
                    .withFileName(KVO::BaseDocument::path(m_templatesDir)),
                false, QStringLiteral("Briefbogen beschädigt"));
            if (question.isYes())
                kvo_resetBaseDocument(m_templatesDir, this);
            return;
        }
        if (outcome == KVO::LetterDocx::Outcome::NotSaved) {
            kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Der Brief wurde nicht gespeichert: %1")).arg(error));
            return;
        }
        const bool opened = kvo_openOwnFile(path, this);
        m_saved->setText((opened ? QStringLiteral("Der Brief ist gespeichert unter:\n%1")
                                 : QStringLiteral("Der Brief ist gespeichert unter:\n%1\nEr konnte nicht geöffnet "
                                                  "werden; öffnen Sie ihn selbst."))
                             .arg(QDir::toNativeSeparators(path)));
        m_saved->show();
    }

    QString m_html;
    QString m_body;
    QHash<QString, QString> m_letterhead;
    QString m_lettersDir;
    QString m_templatesDir;
    QString m_title;
    QLabel* m_saved;
};

// A file of a folder is taken only under a plain name a user would give it.
bool isBareName(const QString& name)
{
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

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
    // An application for a wage-tax reduction has no income-tax notice to
    // object to or to change: its letters are not offered there.
    const bool application = KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG);
    QList<Musterbrief> letters;
    QFile table(QStringLiteral(":/letters/letters.tsv"));
    if (!table.open(QIODevice::ReadOnly))
        return letters;
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if ((fields.size() == 4 || fields.size() == 5) && !(application && fields.at(1).toInt() == kNoticeKind))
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
    for (const QFileInfo& file : files) {
        if (isBareName(file.fileName()))
            letters.append({letters.size() + 1, kind, file.completeBaseName(), file.filePath()});
    }
    return letters;
}

QString HelpMBriefe::groupTitle(int kind)
{
    static const QStringList titles{QString(), QStringLiteral("Einspruch und Änderung"), QStringLiteral("Anträge"),
                                    QStringLiteral("An das Finanzamt")};
    return kind > 0 && kind < titles.size() ? titles.at(kind) : QString();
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
        // Files of the folders are outside input: shown as written; only
        // the program's own letters are filled with the case's values. The
        // word processor's letter has its letterhead in the base document,
        // filled as the preview shows it (empty for a folder's letter); the
        // tax number and identification number go with the letter.
        QString html;
        QString body;
        QHash<QString, QString> letterhead = KVO::Letterhead::emptyFields();
        const QString adapted = QDir(templatesDir).filePath(QFileInfo(letter.source).fileName());
        if (association) {
            html = body = readFolderLetter(letter.source);
        } else if (QFileInfo(adapted).isFile()) {
            html = body = readFolderLetter(adapted);
        } else {
            body = vn_replaceMacroText(readProgramLetter(QStringLiteral(":/letters/bezug.html")))
                   + vn_replaceMacroText(readProgramLetter(letter.source));
            html = KVO::Letterhead::html() + body;
            letterhead = KVO::Letterhead::fields(QDate::currentDate());
        }
        LetterDialog dialog(parent, letter.title, html, body, letterhead, lettersDir, templatesDir);
        KvoServices::runModalDialog(dialog);
        return true;
    }
    kvoMessageHinweis(parent, QStringLiteral("Dieser Musterbrief ist nicht vorhanden."));
    return false;
}
