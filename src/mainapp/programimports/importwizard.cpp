#include "mainapp/programimports/importwizard.h"

#include "gui/wizard/filechoicerow.h"
#include "interview/casevaluesstep.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagetext.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace {

void hinweis(QWidget* parent, const KvoServices::MessageText& text)
{
    KvoServices::Message::message(parent, QStringLiteral("Hinweis"), text);
}

} // namespace

ProgramImportWizard::ProgramImportWizard(QWidget* parent, const QString& title, const QString& intro,
                                         ProgramImportSource& source)
    : vnWizzardDialog(parent, title), m_source(source)
{
    setObjectName(QStringLiteral("ProgramImportWizard"));
    // The summary may list refused entries: the user leaves it with Abbrechen.
    showCancelOnLastPage(true);
    if (!intro.isEmpty())
        appendPage(new ProgramImportIntroPage(intro, this));
    appendPage(new ProgramImportFilePage(source.fileFilter(), this));
    if (ProgramImportPage* choice = source.choicePage(this))
        appendPage(choice);
    appendPage(new ProgramImportSummaryPage(this));
}

int runProgramImport(QWidget* parent, const QString& title, const QString& intro, ProgramImportSource& source)
{
    ProgramImportWizard wizard(parent, title, intro, source);
    if (wizard.showWizzard(ProgramImportWizard::kShowState) != ProgramImportWizard::kCompleted || !wizard.readOk
        || !source.refusals().isEmpty())
        return 0;
    QString message;
    // Asked before the write, which lets go of what the source read.
    const bool undoable = source.undoable();
    const CaseValuesStep step;
    const bool written = source.write(&message);
    if (written && undoable)
        step.record();
    hinweis(parent, KvoServices::MessageText(QStringLiteral("%1")).arg(message));
    return written ? ProgramImportWizard::kCompleted : 0;
}

ProgramImportIntroPage::ProgramImportIntroPage(const QString& intro, QWidget* parent)
    : ProgramImportPage(ProgramImportWizard::IntroPage, 0, parent)
{
    setTitleText(QStringLiteral("Einleitung"));
    // The program's own text: its macros expanded, shown as HTML.
    auto* text = new QLabel(KvoServices::expandMessageMacros(intro), this);
    text->setObjectName(QStringLiteral("einleitung"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    replaceControlInLayout(text, QStringLiteral("einleitung"), false, 0);
}

ProgramImportFilePage::ProgramImportFilePage(const QString& filter, QWidget* parent)
    : ProgramImportPage(ProgramImportWizard::FilePage, 0, parent),
      m_file(new FileChoiceRow(QStringLiteral("Datei wählen"), filter, this))
{
    setTitleText(QStringLiteral("Datei wählen"));
    replaceControlInLayout(m_file, QStringLiteral("datei"), false, 0);
    setFirstFocusWidget(m_file->edit());
}

bool ProgramImportFilePage::eingabeOk()
{
    ProgramImportWizard* wizard = importWizard();
    const QString path = m_file->path();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        hinweis(this, KvoServices::MessageText(QStringLiteral("Bitte wählen Sie eine vorhandene Datei.")));
        return false;
    }
    wizard->path = path;
    const QString reason = wizard->source().read(path, this);
    wizard->readOk = reason.isEmpty();
    if (!wizard->readOk)
        hinweis(this, KvoServices::MessageText(QStringLiteral("%1")).arg(reason));
    return wizard->readOk;
}

ProgramImportSummaryPage::ProgramImportSummaryPage(QWidget* parent)
    : ProgramImportPage(ProgramImportWizard::SummaryPage, 0, parent),
      m_summary(new QLabel(this)),
      m_refusals(new QStringListModel(this))
{
    setTitleText(QStringLiteral("Zusammenfassung"));
    m_summary->setObjectName(QStringLiteral("zusammenfassung"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    replaceControlInLayout(m_summary, QStringLiteral("zusammenfassung"), false, 0);
    m_refusalView = new QListView(this);
    auto* refusals = m_refusalView;
    refusals->setObjectName(QStringLiteral("fehler"));
    refusals->setModel(m_refusals);
    refusals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    replaceControlInLayout(refusals, QStringLiteral("fehler"), false, 0);
}

void ProgramImportSummaryPage::initBeforeShow()
{
    const ProgramImportWizard* wizard = importWizard();
    const QStringList refused = wizard->source().refusals();
    m_refusals->setStringList(refused);
    m_refusalView->setVisible(!refused.isEmpty());
    if (!refused.isEmpty()) {
        m_summary->setText(QStringLiteral("Die Datei \"%1\" enthält Werte, die nicht übernommen werden können. Es wird "
                                          "nichts übernommen; bitte berichtigen Sie die Datei:")
                               .arg(QFileInfo(wizard->path).fileName()));
        return;
    }
    QString text = QStringLiteral("Aus \"%1\" wird übernommen:\n%2")
                       .arg(QFileInfo(wizard->path).fileName(), wizard->source().summary().join(QLatin1Char('\n')));
    if (!wizard->source().undoable())
        text += QStringLiteral("\n\nDieser Import kann nicht rückgängig gemacht werden.");
    m_summary->setText(text);
}

bool ProgramImportSummaryPage::eingabeOk()
{
    return importWizard()->source().refusals().isEmpty();
}
