#include "mainapp/opendialog/lastfilepage.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/opendialog/opendialogpage.h"

#include "core/case/casehandover.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/files/vncloudfilegridwidget.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "widgets/label/kvolabel.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QFileInfo>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

bool isCloudEntry(const kvoDateiXmlEntry& entry)
{
    return entry.getCloudFileId() >= 1 && !entry.cloudAccountName().isEmpty();
}

// The record the cloud commands read, built from a recent cloud case.
cloudFile cloudRecordOf(const kvoDateiXmlEntry& entry)
{
    cloudFile file;
    file.id = entry.getCloudFileId();
    file.name = entry.cloudFileDisplayText();
    file.year = cloudFile::CurrentYear;
    file.accountName = entry.cloudAccountName();
    switch (entry.getProgrammMode()) {
    case PROGRAM_MODE::GEWST: file.taxKind = QStringLiteral("GST"); break;
    case PROGRAM_MODE::UST: file.taxKind = QStringLiteral("UST"); break;
    default: file.taxKind = QStringLiteral("EST"); break;
    }
    return file;
}

} // namespace

LastFilePage::LastFilePage(bool takeover, PROGRAM_MODE mode, const QList<kvoDateiXmlEntry>& entries, QWidget* parent)
    : QWidget(parent), m_grid(nullptr), m_takeover(takeover), m_mode(mode)
{
    setObjectName(QStringLiteral("LastFilePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 20);
    layout->setSpacing(10);
    layout->addWidget(OpenDialogPage::heading(QStringLiteral("Zuletzt verwendete Dateien"), this, 20));

    m_grid = new vnCloudFileGridWidget(vnFileButton::Standard, this);
    m_grid->setContentsMargins(20, 2, 2, 10);
    const bool cloudActive = vnTolmCloudUtils::isCloudActive();
    QList<kvoDateiXmlEntry> shown;
    for (const kvoDateiXmlEntry& entry : entries) {
        if (entry.cloudAccountName().isEmpty() || cloudActive)
            shown.append(entry);
    }
    m_grid->setXmlEntries(shown);
    layout->addWidget(OpenDialogPage::fileScrollArea(m_grid, this));
    connect(m_grid, &vnCloudFileGridWidget::buttonClicked, this, &LastFilePage::buttonClickedFromXMLFiles);
}

LastFilePage::~LastFilePage() = default;

void LastFilePage::buttonClickedFromXMLFiles(QAbstractButton* button)
{
    const auto* fileButton = qobject_cast<vnFileButton*>(button);
    if (!fileButton)
        return;
    const kvoDateiXmlEntry entry = fileButton->getXmlEntry();
    if (isCloudEntry(entry)) {
        if (QWidget* widget = vnCommonApplication::commonMainWidget())
            widget->setProperty("CloudFileFromOpenDialog", QVariant::fromValue(cloudRecordOf(entry)));
        emit canClose();
        if (m_takeover)
            OpenDialogPage::sendBackstageAction(QStringLiteral("Backstage.Tolmcloud.Modi(%1).Due"), m_mode);
        else
            OpenDialogPage::sendBackstageAction(QStringLiteral("Backstage.Tolmcloud.Modi(%1).OpenFile"),
                                                PROGRAM_MODE(entry.getProgrammMode()));
        return;
    }
    if (!QFileInfo::exists(entry.getFilePath()))
        return;
    if (m_takeover) {
        // The takeover passes the case gate as its first step.
        takeOver(entry.getFilePath());
    } else {
        const std::optional<CasePassage> passage = OpenDialogPage::leaveOpenCase();
        if (!passage)
            return;
        openFile(*passage, entry.getFilePath());
    }
    emit canClose();
}

void LastFilePage::takeOver(const QString& path)
{
    CaseHandOver::handOver(path);
    vnFhoMainWindow* window = OpenDialogPage::mainWindow();
    if (!window)
        return;
    if (m_mode == PROGRAM_MODE::EUE || m_mode == PROGRAM_MODE::FAHRTENBUCH)
        vnOptionsGlobal::updateOptionData(DatenTyp(path), QStringLiteral("DUEASSI_FALLNAME"), OptionSection::Private);
    QMetaObject::invokeMethod(window, "startDueAuswahl", Qt::QueuedConnection, Q_ARG(PROGRAM_MODE, m_mode),
                              Q_ARG(QString, path));
}

void LastFilePage::openFile(const CasePassage& passage, const QString& path)
{
    CaseHandOver::handOver(path);
    vnFhoMainWindow* window = OpenDialogPage::mainWindow();
    if (!window)
        return;
    CaseHandOver::setLastCase(path);
    const PROGRAM_MODE mode = m_mode;
    QMetaObject::invokeMethod(
        window, [window, passage, mode] { window->handleModeSelection(passage, mode, CommandId::ReopenLastCase); },
        Qt::QueuedConnection);
}
