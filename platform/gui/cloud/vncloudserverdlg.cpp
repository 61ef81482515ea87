/*
 * Shows two read-only facts about the online storage, its folder and the id of this computer. Both
 * come from static functions of FolderCloudStorage and are read once, when the dialog is built.
 */
#include "gui/cloud/vncloudserverdlg.h"

#include "core/cloud/foldercloudstorage.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

vnCloudServerDlg::vnCloudServerDlg(QWidget* parent) : vnCloudDialog(parent)
{
    setObjectName(QStringLiteral("vnCloudServerDlg"));
    auto* form = new QFormLayout;
    // The object name lets a value label be found from outside. Plain text shows characters such
    // as < in a path as they are, and the mouse selection lets the user copy the value.
    const auto addRow = [this, form](const QString& title, const QString& value, const char* name) {
        auto* label = new QLabel(value, this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(title, label);
    };
    addRow(QStringLiteral("Ablageordner"), QDir::toNativeSeparators(FolderCloudStorage::defaultRoot()), "storageFolder");
    addRow(QStringLiteral("Kennung dieses Computers"), FolderCloudStorage::defaultClientId(), "clientId");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // A Close button has the reject role, so the box reports it as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
