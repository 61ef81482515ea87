#include "gui/print/elstersignaturedialogs.h"

#include "base/dirs/directories.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/print/elstersignaturelist.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace KVO {

namespace ElsterSignatureDialogs {

namespace {

const QString kNameTitle = QStringLiteral("Name des Zertifikats");

// Asks for a name (not empty); a null text when cancelled.
QString askName(QWidget* parent, const QString& proposed)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ElsterSigName"));
    dialog.setWindowTitle(kNameTitle);
    auto* name = new QLineEdit(proposed);
    name->setObjectName(QStringLiteral("name"));
    name->setMaxLength(100);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(name, &QLineEdit::textChanged, buttons, [buttons](const QString& text) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
    });
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!proposed.trimmed().isEmpty());
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Unter welchem Namen soll das Zertifikat angeboten werden?"), name);
    layout->addRow(buttons);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted || name->text().trimmed().isEmpty())
        return QString();
    return name->text().trimmed();
}

QStringList names(const QList<ElsterSignatureList::Entry>& entries)
{
    QStringList list;
    for (const ElsterSignatureList::Entry& entry : entries)
        list.append(entry.name);
    return list;
}

} // namespace

bool addCertificate(QWidget* parent)
{
    const QString path = vnFileDialog::getOpenFileName(parent, QStringLiteral("Zertifikat auswählen"),
                                                       KvoPlatformApi::Directories::saveDir(),
                                                       QStringLiteral("Zertifikate (*.cert);;Alle Dateien (*)"));
    if (path.isEmpty())
        return false;
    const QString name = askName(parent, QFileInfo(path).completeBaseName());
    if (name.isNull())
        return false;
    ElsterSignatureList::add(QFileInfo(path).absoluteFilePath(), name);
    return true;
}

bool manageCertificates(QWidget* parent)
{
    QList<ElsterSignatureList::Entry> entries = ElsterSignatureList::entries();
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ElsterSigArt"));
    dialog.setWindowTitle(QStringLiteral("Zertifikate verwalten"));
    QStringListModel model(names(entries));
    auto* view = new QListView;
    view->setObjectName(QStringLiteral("Zertifikate"));
    view->setModel(&model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* rename = new QPushButton(QStringLiteral("Umbenennen …"));
    rename->setObjectName(QStringLiteral("rename"));
    auto* remove = new QPushButton(QStringLiteral("Entfernen"));
    remove->setObjectName(QStringLiteral("remove"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(rename, &QPushButton::clicked, &dialog, [&] {
        const int row = view->currentIndex().row();
        if (row < 0 || row >= entries.size())
            return;
        const QString name = askName(&dialog, entries.at(row).name);
        if (name.isNull())
            return;
        entries[row].name = name;
        model.setStringList(names(entries));
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
        const int row = view->currentIndex().row();
        if (row < 0 || row >= entries.size())
            return;
        entries.removeAt(row);
        model.setStringList(names(entries));
    });
    auto* side = new QVBoxLayout;
    side->addWidget(rename);
    side->addWidget(remove);
    side->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(view, 1);
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted || entries == ElsterSignatureList::entries())
        return false;
    ElsterSignatureList::setEntries(entries);
    return true;
}

} // namespace ElsterSignatureDialogs

} // namespace KVO
