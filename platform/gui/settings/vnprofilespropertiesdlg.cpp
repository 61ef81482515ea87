#include "gui/settings/vnprofilespropertiesdlg.h"

#include "gui/settings/settingspages.h"

#include "kvoservices/interaction/userinteraction.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QVBoxLayout>

const QString vnProfilesPropertiesDlg::kDarstellung = QStringLiteral("Darstellung");
const QString vnProfilesPropertiesDlg::kAktualisierung = QStringLiteral("Aktualisierung");
const QString vnProfilesPropertiesDlg::kArchiv = QStringLiteral("Archiv");
const QString vnProfilesPropertiesDlg::kMitwirkung = QStringLiteral("Mitwirkung");
const QString vnProfilesPropertiesDlg::kZertifikat = QStringLiteral("ELSTER-Zertifikat");
const QString vnProfilesPropertiesDlg::kDatenuebertragung = QStringLiteral("Datenübertragung");

vnProfilesPropertiesDlg::vnProfilesPropertiesDlg(const QString& category, QWidget* parent)
    : QDialog(parent), m_categories(new QStringListModel(this)), m_list(new QListView), m_stack(new QStackedWidget)
{
    setObjectName(QStringLiteral("vnProfilesPropertiesDlg"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    m_pages = {new KVO::DisplaySettingsPage,       new KVO::UpdateSettingsPage,
               new KVO::ArchiveSettingsPage,       new KVO::ParticipationSettingsPage,
               new KVO::CertificateSettingsPage,   new KVO::TransferSettingsPage};
    QStringList names;
    for (KVO::SettingsPage* page : qAsConst(m_pages)) {
        names.append(page->category());
        m_stack->addWidget(page);
    }
    m_categories->setStringList(names);
    m_list->setObjectName(QStringLiteral("categories"));
    m_list->setModel(m_categories);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMaximumWidth(200);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { m_stack->setCurrentIndex(qMax(0, current.row())); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(720, 440);
    setCurrentCategory(category);
}

vnProfilesPropertiesDlg::~vnProfilesPropertiesDlg() = default;

int vnProfilesPropertiesDlg::showCategory(QWidget* parent, const QString& category)
{
    vnProfilesPropertiesDlg dialog(category, parent);
    return KvoServices::runModalDialog(dialog);
}

QString vnProfilesPropertiesDlg::currentCategory() const
{
    return m_pages.value(m_stack->currentIndex()) ? m_pages.at(m_stack->currentIndex())->category() : QString();
}

void vnProfilesPropertiesDlg::setCurrentCategory(const QString& category)
{
    const int row = qMax(0, m_categories->stringList().indexOf(category));
    m_list->setCurrentIndex(m_categories->index(row));
    m_stack->setCurrentIndex(row);
}

QWidget* vnProfilesPropertiesDlg::page(const QString& category) const
{
    for (KVO::SettingsPage* page : m_pages) {
        if (page->category() == category)
            return page;
    }
    return nullptr;
}

void vnProfilesPropertiesDlg::accept()
{
    for (KVO::SettingsPage* page : qAsConst(m_pages))
        page->store();
    QDialog::accept();
}

void vnProfilesPropertiesDlg::reject()
{
    for (KVO::SettingsPage* page : qAsConst(m_pages))
        page->discard();
    QDialog::reject();
}
