#include "mainapp/elsterfilingpage.h"

#include "gui/factory/vndialogfactory.h"
#include "interview/formcatalog.h"
#include "mainapp/filingentrypoints.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// createWizzard: the ELSTER filing.
const int kElsterFilingWizard = 1;

const FormDef* formOf(const QString& dlgPath)
{
    return FormCatalog::instance().form(dlgPath);
}

BesitzerType ownerOfPage(const QString& dlgPath)
{
    for (BesitzerType owner : {BesitzerMann, BesitzerFrau})
        if (FilingEntryPoints::elsterFilingPath(owner).compare(dlgPath, Qt::CaseInsensitive) == 0)
            return owner;
    return BesitzerBeide;
}

KVO::Label* plainLine(const QString& text, QWidget* parent)
{
    auto* label = new KVO::Label(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

const bool registered = [] {
    const auto build = [](const QString& dlgPath, QWidget* parent) -> zWinDialog* {
        return new ElsterFilingPage(dlgPath, parent);
    };
    for (BesitzerType owner : {BesitzerBeide, BesitzerMann, BesitzerFrau})
        vnDialogFactory::registerDialog(vnDialogFactory::registrationKey(FilingEntryPoints::elsterFilingPath(owner)),
                                        build);
    return true;
}();

} // namespace

ElsterFilingPage::ElsterFilingPage(const QString& dlgPath, QWidget* parent)
    : zWinDialog(dlgPath, formOf(dlgPath) ? formOf(dlgPath)->childId : 0, parent), m_owner(ownerOfPage(dlgPath))
{
    setObjectName(QStringLiteral("ElsterFilingPage"));
    const FormDef* form = formOf(dlgPath);
    const QString title = form ? form->title : QStringLiteral("Abgabe per ELSTER");
    setWindowTitle(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 12);
    layout->setSpacing(12);
    // Styled as every form's title.
    KVO::Label* heading = plainLine(title, this);
    heading->setObjectName(QStringLiteral("formTitle"));
    layout->addWidget(heading);
    layout->addWidget(plainLine(
        QStringLiteral("Der Assistent prüft Ihre Angaben, zeigt die Erklärung zur Kontrolle, sendet sie mit Ihrem "
                       "ELSTER-Zertifikat und Ihrer PIN an das Finanzamt und zeigt das Ergebnis mit dem "
                       "Transferticket."),
        this));
    auto* start = new KVO::Button(QStringLiteral("Abgabe per ELSTER starten"), this);
    start->setObjectName(QStringLiteral("startElsterFiling"));
    // Queued: the wizard replaces this page in the work area.
    connect(start, &QAbstractButton::clicked, this, &ElsterFilingPage::startFiling, Qt::QueuedConnection);
    auto* row = new QHBoxLayout();
    row->addWidget(start);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}

bool ElsterFilingPage::startFiling()
{
    return FilingEntryPoints::showFilingWizard(kElsterFilingWizard, m_owner);
}
