#include "mainapp/opendialog/musterfallpage.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/opendialog/opendialogpage.h"

#include "core/case/casehandover.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/files/vncloudfilegridwidget.h"
#include "gui/files/vnmusterfaelle.h"
#include "widgets/label/kvolabel.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QVBoxLayout>

MusterFallPage::MusterFallPage(PROGRAM_MODE mode, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_grid(new vnCloudFileGridWidget(vnFileButton::Standard, this))
{
    setObjectName(QStringLiteral("MusterFallPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(OpenDialogPage::heading(QStringLiteral("Musterfälle"), this, 20));
    m_grid->setContentsMargins(20, 2, 2, 20);
    m_grid->setMusterfaelle();
    connect(m_grid, &vnCloudFileGridWidget::buttonClicked, this, &MusterFallPage::buttonClicked);
    layout->addWidget(m_grid);
    auto* filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(filler);
}

MusterFallPage::~MusterFallPage() = default;

void MusterFallPage::buttonClicked(QAbstractButton* button)
{
    const auto* fileButton = qobject_cast<vnFileButton*>(button);
    if (!fileButton)
        return;
    const vnMusterfall sample = vnMusterfaelle::byKind(fileButton->musterfallType());
    if (!sample.isValid())
        return;
    // Nothing of the sample is noted before the open case may be left: the
    // case stays as it was, also its name, when the user stays.
    vnFhoMainWindow* window = OpenDialogPage::mainWindow();
    const std::optional<CasePassage> passage = OpenDialogPage::leaveOpenCase();
    if (!window || !passage)
        return;
    const QString path = sample.configuratorPath();
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::MusterfallGeneratorAktiv,
                                                   OptionSection::Private);
    CaseHandOver::handOver(path);
    window->setProperty("MusterfallType", sample.kind);
    CaseHandOver::setLastCase(path);
    OpenDialogPage::closeCaseWindows();
    window->handleModeSelection(*passage, m_mode, CommandId::ReopenLastCase);
    emit canClose();
}
