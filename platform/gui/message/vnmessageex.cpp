#include "gui/message/vnmessageex.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "kvoservices/interaction/userinteraction.h"
#include "widgets/text/ownresourcedocument.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The line under the view that names the written file (plain text: the
// path comes from the user's folders).
QString fileNote(const QString& fileName, bool written)
{
    const QString path = QDir::toNativeSeparators(vn_messageExFilePath(fileName));
    return written ? QStringLiteral("Dieses Ergebnis wurde gespeichert in: %1").arg(path)
                   : QStringLiteral("Dieses Ergebnis konnte nicht gespeichert werden: %1").arg(path);
}

} // namespace

QString vn_messageExFilePath(const QString& fileName)
{
    return QDir(KvoPlatformApi::Directories::dataDir()).filePath(fileName);
}

int VN_MessageEx(QWidget* parent, const QString& html, const QString& title, const QString& fileName, int, int)
{
    bool written = false;
    if (!fileName.isEmpty()) {
        written = KvoPlatformApi::UserFile::write(vn_messageExFilePath(fileName), html.toUtf8());
        if (!written)
            vn_logWarning(QStringLiteral("VN_MessageEx: %1 nicht geschrieben").arg(vn_messageExFilePath(fileName)));
    }
    QDialog box(parent);
    box.setObjectName(QStringLiteral("VN_MessageEx"));
    box.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&box);
    auto* view = new KVO::OwnResourceBrowser(&box);
    view->setObjectName(QStringLiteral("VN_MessageExView"));
    view->setCappedHtml(html);
    layout->addWidget(view);
    if (!fileName.isEmpty()) {
        auto* note = new QLabel(fileNote(fileName, written), &box);
        note->setObjectName(QStringLiteral("VN_MessageExFile"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(note);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.resize(640, 480);
    return KvoServices::runModalDialog(box);
}
