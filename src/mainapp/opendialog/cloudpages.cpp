#include "mainapp/opendialog/cloudpages.h"

#include "mainapp/opendialog/opendialogpage.h"
#include "mainapp/opendialog/opendialogrules.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vncloudloginwidget.h"
#include "gui/files/vncloudfilegridwidget.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "widgets/label/kvolabel.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kNoFilesToOpen = QStringLiteral(
    "<span style=\"color:#AAAAAA; font-size:18px\">Sie haben keine Dateien in $TR(TOLM_WEB) $TR(gespeichert), "
    "die geöffnet werden könnten.</span>");
const QString kNoFilesToTakeOver = QStringLiteral(
    "<span style=\"color:#AAAAAA; font-size:18px\">Sie haben keine Dateien in $TR(TOLM_WEB) $TR(gespeichert), "
    "die übernommen werden könnten.</span>");

} // namespace

CloudLoginPage::CloudLoginPage(QWidget* parent)
    : QWidget(parent), m_login(new vnCloudLoginWidget(2, this))
{
    setObjectName(QStringLiteral("CloudLoginPage"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_login, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    connect(m_login, &vnCloudLoginWidget::loggedIn, this, &CloudLoginPage::loggedIn);
}

CloudLoginPage::~CloudLoginPage() = default;

CloudFilePage::CloudFilePage(PROGRAM_MODE mode, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("CloudFilePage"));
    m_layout->setContentsMargins(0, 5, 0, 20);
    m_layout->setSpacing(10);
    m_layout->addWidget(OpenDialogPage::heading(vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB)")), this, 20));
}

CloudFilePage::~CloudFilePage() = default;

void CloudFilePage::loadFiles(bool takeover)
{
    if (m_loaded)
        return;
    m_takeover = takeover;
    const auto filterType = vnCloudAccessManager::FilterType(OpenDialogRules::cloudFilterType(m_mode));
    const auto filter = vnCloudAccessManager::Filter(OpenDialogRules::cloudFilter(m_mode, takeover));
    vnCloudAccessManager* storage = vnCloudAccessManager::getInstance();
    QList<cloudFile> files;
    const vnCloudAccessError error = storage->loadFileList(files, filter, filterType);
    if (takeover && m_mode == PROGRAM_MODE::UST_VA)
        files.append(storage->getLastFileList(vnCloudAccessManager::TakeoverSources, vnCloudAccessManager::VatFiles));
    if (!files.isEmpty()) {
        m_grid = new vnCloudFileGridWidget(vnFileButton::Standard, this);
        m_grid->setContentsMargins(20, 2, 2, 10);
        connect(m_grid, &vnCloudFileGridWidget::buttonClicked, this, &CloudFilePage::buttonClicked);
        m_grid->setFileList(files, 0, true);
        m_layout->addWidget(OpenDialogPage::fileScrollArea(m_grid, this));
    } else if (!error.isOk()) {
        // Why there is no list, rather than a list that seems empty.
        showText(QStringLiteral("<span style=\"color:#AAAAAA; font-size:18px\">%1</span>")
                     .arg(error.text().toHtmlEscaped()));
    } else {
        showText(vn_replaceMacroText(takeover ? kNoFilesToTakeOver : kNoFilesToOpen));
    }
    m_loaded = true;
}

void CloudFilePage::showText(const QString& html)
{
    auto* label = new KVO::Label(html, this);
    label->setObjectName(QStringLiteral("cloudListText"));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_layout->addStretch(2);
    m_layout->addWidget(label);
    m_layout->addStretch(3);
}

void CloudFilePage::buttonClicked(QAbstractButton* button)
{
    const auto* fileButton = qobject_cast<vnFileButton*>(button);
    QWidget* widget = vnCommonApplication::commonMainWidget();
    if (fileButton && widget)
        widget->setProperty("CloudFileFromOpenDialog", QVariant::fromValue(fileButton->getCloudFile()));
    emit canClose();
}
