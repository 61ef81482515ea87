#include "imports/wizard/vnhbqwizzarddialog.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "imports/booking/importtypes.h"
#include "imports/readers/exchangebookings.h"
#include "imports/tree/vnimporttree.h"
#include "gui/widgets/backgroundread.h"

namespace {

bool readExchange(vnImportWizzard& wizard, QWidget* page)
{
    const QString path = wizard.path;
    const int type = wizard.importType();
    ExchangeRead read;
    runInBackground(page, QStringLiteral("Die Datei wird gelesen …"),
                    [&read, path, type] { read = ExchangeBookings::readFile(path, type); });
    wizard.bookings = read.bookings;
    wizard.errors = read.errors;
    return true;
}

} // namespace

vnHBQWizzardDialog::vnHBQWizzardDialog(QWidget* parent, int importType) : vnImportWizzard(parent, importType)
{
    setObjectName(QStringLiteral("vnHBQWizzardDialog"));
    const ImportTypes::Info* info = ImportTypes::find(importType);
    setWindowTitle(info ? QString::fromUtf8(info->title) : QStringLiteral("Bankumsätze aus einer Austauschdatei"));
    appendPage(new ImportFilePage(ImportTypes::fileFilter(importType), readExchange));
    appendPage(new ImportResultPage);
}

int vnHBQWizzardDialog::start(QWidget* parent, int importType, HbsQifBuchungListe& list)
{
    vnHBQWizzardDialog wizard(parent, importType);
    return wizard.run(list);
}

int vnXDXWizzardDialog::start(QWidget* parent, int importType)
{
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    vnImportTree* tree = window ? window->getImportTree() : nullptr;
    if (!tree)
        return 0;
    HbsQifBuchungListe read;
    if (vnHBQWizzardDialog::start(parent, importType, read) <= 0)
        return 0;
    const ImportTypes::Info* info = ImportTypes::find(importType);
    return tree->create(info ? QString::fromUtf8(info->title) : QStringLiteral("Bankumsätze"), read);
}
