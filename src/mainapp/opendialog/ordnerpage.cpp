#include "mainapp/opendialog/ordnerpage.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/opendialog/opendialogpage.h"
#include "mainapp/opendialog/offeredfolders.h"

#include "base/dirs/directories.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/files/ordnerbutton.h"
#include "gui/style/vnstyle.h"
#include "widgets/label/kvolabel.h"
#include "widgets/overview/overviewbutton.h"

#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const char* const kPathProperty = "PATH";

} // namespace

OrdnerPage::OrdnerPage(const QList<kvoDateiXmlEntry>& entries, QList<QDir> folders, bool takeover, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrdnerPage"));
    OfferedFolderSources sources;
    sources.remembered = folders;
    sources.entries = entries;
    sources.documentsDir = KvoPlatformApi::Directories::documentsDir();
    sources.takeover = takeover;
    sources.isCloudCase = &vnTolmCloudUtils::isTolmCloudFall;
    if (takeover) {
        sources.lastImportedProject = FenuIni().getString(QStringLiteral("LastImportedProject"));
        if (sources.lastImportedProject.isEmpty())
            sources.previousYearSaveDir
                = vnOptionsGlobal::getOptionData(QStringLiteral("SaveDir"), QStringLiteral("Vorjahr")).toQString();
    } else {
        sources.saveDir = GetGlobal()->getSaveDir();
        if (const vnFhoMainWindow* window = OpenDialogPage::mainWindow())
            sources.openCaseFile = window->getFName(0);
    }
    const OfferedFolderChoice choice = OfferedFolders::choose(sources);
    buildPage(choice.currentFolder, choice.folders);
}

OrdnerPage::~OrdnerPage() = default;

void OrdnerPage::buildPage(const QString& currentFolder, const QList<QDir>& folders)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 5, 20, 20);
    layout->setSpacing(5);
    layout->addWidget(OpenDialogPage::heading(QStringLiteral("Computer"), this));
    auto* browse = new KVO::OverviewButton(this, KVO::OverviewButton::Card);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setTitle(QStringLiteral("Computer durchsuchen"));
    browse->setIcon(vn_getPixmap(QStringLiteral("ICON_ORDNER")));
    connect(browse, &QAbstractButton::clicked, this, &OrdnerPage::canClose);
    layout->addWidget(browse);
    layout->addSpacing(10);
    if (!currentFolder.isEmpty()) {
        layout->addWidget(new KVO::Label(QStringLiteral("Aktueller Ordner"), this));
        layout->addWidget(createOrdnerButton(QDir(currentFolder)));
    }
    if (!folders.isEmpty()) {
        layout->addWidget(new KVO::Label(QStringLiteral("Zuletzt verwendete Ordner"), this));
        const QString home = QDir::homePath();
        for (const QDir& folder : folders) {
            if (!OfferedFolders::isLibraryFolder(folder.absolutePath(), home))
                layout->addWidget(createOrdnerButton(folder));
        }
    }
    browse->setFocus();
    layout->addStretch();
}

OrdnerButton* OrdnerPage::createOrdnerButton(const QDir& folder)
{
    const QString path = folder.absolutePath();
    const QString display = OfferedFolders::displayText(path, KvoPlatformApi::Directories::documentsDir(),
                                                       QStandardPaths::displayName(QStandardPaths::DocumentsLocation));
    const QString title = OfferedFolders::title(display);
    auto* button = new OrdnerButton(title, this);
    if (title != display)
        button->setBottomText(display);
    button->setProperty(kPathProperty, QDir::toNativeSeparators(path));
    button->setIcon(vn_getPixmap(QStringLiteral("ICON_ORDNER")));
    connect(button, &QAbstractButton::clicked, this, &OrdnerPage::buttonClicked);
    return button;
}

void OrdnerPage::buttonClicked()
{
    QWidget* widget = vnCommonApplication::commonMainWidget();
    if (sender() && widget)
        widget->setProperty("PathFromOpenDialog", sender()->property(kPathProperty));
    emit canClose();
}
