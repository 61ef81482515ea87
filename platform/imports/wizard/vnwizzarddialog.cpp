#include "imports/wizard/vnwizzarddialog.h"

#include "gui/wizard/filechoicerow.h"
#include "kvoservices/message/message.h"
#include "core/text/stringhelper.h"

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

QStringList errorLines(const QVector<TextLineError>& errors)
{
    QStringList lines;
    for (const TextLineError& error : errors)
        lines << (error.line > 0 ? QStringLiteral("Zeile %1: %2").arg(error.line).arg(error.reason) : error.reason);
    return lines;
}

vnWizzardDialog::vnWizzardDialog(QWidget* parent, const QString& title)
    : kvoOverlayWizzardDialog(parent, title, Qt::WindowFlags(), 1, QStringLiteral("jetzt_importieren"))
{
}

vnImportWizzard::vnImportWizzard(QWidget* parent, int importType)
    : vnWizzardDialog(parent, QStringLiteral("Buchungen importieren")), m_importType(importType)
{
    // The result page may list bad lines: the user leaves it with Abbrechen.
    showCancelOnLastPage(true);
}

int vnImportWizzard::run(HbsQifBuchungListe& list)
{
    if (showWizzard(kShowState) != kCompleted || !errors.isEmpty() || bookings.isEmpty())
        return 0;
    list.append(bookings);
    return bookings.size();
}

QString vnImportWizzard::summary() const
{
    return m_summary.isEmpty() ? bookingsSummary(bookings) : m_summary;
}

void vnImportWizzard::clearRead()
{
    bookings.clear();
    errors.clear();
    m_summary.clear();
}

QString vnImportWizzard::bookingsSummary(const HbsQifBuchungListe& bookings)
{
    EuroType in = EuroType::fromCents(0), out = EuroType::fromCents(0);
    QDate first, last;
    for (const HbsQifBuchung& b : bookings) {
        (b.amount().isNegative() ? out : in) = EuroType::fromCents((b.amount().isNegative() ? out : in).cents() + b.amount().cents());
        if (!first.isValid() || b.date() < first)
            first = b.date();
        if (!last.isValid() || b.date() > last)
            last = b.date();
    }
    return QStringLiteral("%1 Buchungen vom %2 bis %3 werden importiert.\nEingänge: %4 €\nAusgänge: %5 €")
                           .arg(StringHelper::getNumWithFlags(bookings.size(), StringHelper::GermanForm))
                           .arg(first.toString(QStringLiteral("dd.MM.yyyy")), last.toString(QStringLiteral("dd.MM.yyyy")),
                                in.getText(2, EuroType::Grouped), out.getText(2, EuroType::Grouped));
}

ImportFilePage::ImportFilePage(const QString& filter, Reader read, QWidget* parent, int pageId)
    : ImportWizardPage(pageId, 0, parent),
      m_file(new FileChoiceRow(QStringLiteral("Datei wählen"), filter, this)),
      m_read(std::move(read))
{
    setTitleText(QStringLiteral("Datei wählen"));
    replaceControlInLayout(m_file, QStringLiteral("datei"), false, 0);
    setFirstFocusWidget(m_file->edit());
}

QLineEdit* ImportFilePage::fileEdit() const
{
    return m_file->edit();
}

bool ImportFilePage::eingabeOk()
{
    vnImportWizzard* wizard = importWizard();
    const QString path = m_file->path();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        hinweis(this, KvoServices::MessageText(QStringLiteral("Bitte wählen Sie eine vorhandene Datei.")));
        return false;
    }
    wizard->path = path;
    wizard->clearRead();
    return m_read(*wizard, this);
}

ImportResultPage::ImportResultPage(QWidget* parent, int pageId)
    : ImportWizardPage(pageId, 0, parent), m_summary(new QLabel(this)), m_errors(new QStringListModel(this))
{
    setTitleText(QStringLiteral("Ergebnis"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setObjectName(QStringLiteral("zusammenfassung"));
    replaceControlInLayout(m_summary, QStringLiteral("zusammenfassung"), false, 0);
    auto* list = new QListView(this);
    list->setObjectName(QStringLiteral("fehler"));
    list->setModel(m_errors);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    replaceControlInLayout(list, QStringLiteral("fehler"), false, 0);
}

void ImportResultPage::initBeforeShow()
{
    const vnImportWizzard* wizard = importWizard();
    m_errors->setStringList(errorLines(wizard->errors));
    if (!wizard->errors.isEmpty()) {
        m_summary->setText(QStringLiteral("Die Datei \"%1\" enthält %2 fehlerhafte Zeilen. Es wird nichts importiert. "
                                          "Bitte korrigieren Sie die Datei oder brechen Sie ab.")
                               .arg(QFileInfo(wizard->path).fileName())
                               .arg(wizard->errors.size()));
        return;
    }
    m_summary->setText(wizard->summary());
}

bool ImportResultPage::eingabeOk()
{
    if (importWizard()->errors.isEmpty())
        return true;
    hinweis(this, KvoServices::MessageText(QStringLiteral(
                      "Wegen der fehlerhaften Zeilen wird nichts importiert. Korrigieren Sie die Datei und "
                      "importieren Sie sie erneut, oder brechen Sie ab.")));
    return false;
}
