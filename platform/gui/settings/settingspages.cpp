#include "gui/settings/settingspages.h"

#include "core/data/datentyp.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/print/elstersignaturedialogs.h"
#include "gui/print/kvopdfarchivesettings.h"
#include "gui/style/vnstyle.h"

#include "core/global/fileversioninfo.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QVBoxLayout>

namespace KVO {

namespace {

const char* const schemeNames[vnColorSchemeCount] = {"Standard", "Hell", "Kontrast"};
const int applicationFontType = 1;
const QLatin1String testSendOption("ElsterTestversandAnwender");

} // namespace

SettingsPage::SettingsPage(const QString& category, QWidget* parent)
    : QWidget(parent), m_category(category)
{
    setObjectName(category);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
}

QLabel* SettingsPage::addText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    layout()->addWidget(label);
    return label;
}

DisplaySettingsPage::DisplaySettingsPage(QWidget* parent)
    : SettingsPage(QStringLiteral("Darstellung"), parent), m_fontSize(new QSpinBox), m_scheme(new QComboBox)
{
    addText(QStringLiteral("Die Schrift des Programms und seine Farben. Größere Schrift gilt für Menüs, Navigation, "
                           "Titelleiste und Eingabemasken."));
    vnFontManager* fonts = vn_getFontManager();
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setRange(fonts->minimumSize(applicationFontType), fonts->maximumSize(applicationFontType));
    m_fontSize->setValue(fonts->fontSize(applicationFontType));
    m_scheme->setObjectName(QStringLiteral("scheme"));
    for (const char* name : schemeNames)
        m_scheme->addItem(QString::fromUtf8(name));
    m_scheme->setCurrentIndex(vnOptionsGlobal::getOptionData(vnColorSchemeOption).toInt());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Schriftgröße:"), m_fontSize);
    form->addRow(QStringLiteral("Farbschema:"), m_scheme);
    static_cast<QVBoxLayout*>(layout())->addLayout(form);
}

void DisplaySettingsPage::store()
{
    QWidget* window = vnCommonApplication::commonMainWidget();
    if (!window)
        return;
    const int steps = m_fontSize->value() - vn_getFontManager()->fontSize(applicationFontType);
    const char* slot = steps > 0 ? "incCurrentFont" : "decCurrentFont";
    for (int i = 0; i < qAbs(steps); ++i)
        QMetaObject::invokeMethod(window, slot);
    // Only a change: the window answers the scheme already set with a hint.
    if (m_scheme->currentIndex() != vn_currentStyle())
        QMetaObject::invokeMethod(window, "setFarbschema", Q_ARG(int, m_scheme->currentIndex()));
}

UpdateSettingsPage::UpdateSettingsPage(QWidget* parent)
    : SettingsPage(QStringLiteral("Aktualisierung"), parent)
{
    const FileVersionInfo* version = GetGlobal()->exeFileVersionData();
    const QDate lastCheck = vnOptionsGlobal::getOptionData(QStringLiteral("LastupdatecheckProgram"),
                                                           OptionSection::Private)
                                .toDate();
    addText(version ? QStringLiteral("Installierte Version: %1 (Build %2)")
                          .arg(version->getVersionInfo())
                          .arg(version->getFileBuildVersion())
                    : QStringLiteral("Die installierte Version ist nicht bekannt."))
        ->setObjectName(QStringLiteral("installed"));
    addText(lastCheck.isValid() ? QStringLiteral("Letzte Prüfung auf Updates: %1").arg(lastCheck.toString(QStringLiteral("dd.MM.yyyy")))
                                : QStringLiteral("Letzte Prüfung auf Updates: noch keine"))
        ->setObjectName(QStringLiteral("lastCheck"));
    addText(QStringLiteral("Updates des Programms bringt die Paketverwaltung Ihres Systems. Das Programm lädt nichts "
                           "selbst herunter. Extras › „Nach Updates suchen“ zeigt, ob eine neuere Version installiert "
                           "ist."));
}

ArchiveSettingsPage::ArchiveSettingsPage(QWidget* parent)
    : SettingsPage(QStringLiteral("Archiv"), parent), m_enabled(new QCheckBox), m_folder(new QLineEdit)
{
    addText(QStringLiteral("Jeder Ausdruck der Steuererklärung kann zusätzlich als PDF-Datei abgelegt werden, "
                           "benannt nach Fall, Datum und Uhrzeit."));
    m_enabled->setObjectName(QStringLiteral("archiveEnabled"));
    m_enabled->setText(QStringLiteral("Ausdrucke als PDF archivieren"));
    m_enabled->setChecked(kvoPdfArchiveSettings::storedEnabled());
    m_folder->setObjectName(QStringLiteral("archiveFolder"));
    m_folder->setText(kvoPdfArchiveSettings::storedFolder());
    auto* choose = new QPushButton(QStringLiteral("Ordner wählen …"));
    connect(choose, &QPushButton::clicked, this, &ArchiveSettingsPage::chooseFolder);
    auto* row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(choose);
    layout()->addWidget(m_enabled);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ordner:"), row);
    static_cast<QVBoxLayout*>(layout())->addLayout(form);
}

void ArchiveSettingsPage::chooseFolder()
{
    const QStringList chosen = KvoServices::askFiles(KvoServices::AskKind::Directory, this,
                                                     QStringLiteral("Ordner des PDF-Archivs"), m_folder->text(),
                                                     QString());
    if (!chosen.isEmpty())
        m_folder->setText(chosen.first());
}

void ArchiveSettingsPage::store()
{
    const QString folder = m_folder->text().trimmed();
    kvoPdfArchiveSettings::store(m_enabled->isChecked(),
                                 folder.isEmpty() ? kvoPdfArchiveSettings::defaultFolder() : folder);
}

ParticipationSettingsPage::ParticipationSettingsPage(QWidget* parent)
    : SettingsPage(QStringLiteral("Mitwirkung"), parent)
{
    addText(QStringLiteral("<p>Dieses Programm sendet nichts von sich aus: keine Nutzungsdaten, keine Umfragen und "
                           "keine Zahlen Ihrer Steuererklärung.</p><p>Daten verlassen Ihren Rechner nur, wenn Sie "
                           "selbst übermitteln: die Steuererklärung an das Finanzamt oder einen Fall in Ihren "
                           "Online-Speicher.</p>"));
}

CertificateSettingsPage::CertificateSettingsPage(QWidget* parent)
    : SettingsPage(QStringLiteral("ELSTER-Zertifikat"), parent), m_found(ElsterSignatureList::entries()),
      m_model(new QStringListModel(this))
{
    addText(QStringLiteral("Mit einem ELSTER-Zertifikat unterschreiben Sie Ihre Übermittlungen an das Finanzamt. "
                           "Die Zertifikate bleiben dort, wo Sie sie aufbewahren."));
    auto* list = new QListView;
    list->setObjectName(QStringLiteral("certificates"));
    list->setModel(m_model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* add = new QPushButton(QStringLiteral("Hinzufügen …"));
    add->setObjectName(QStringLiteral("addCertificate"));
    auto* manage = new QPushButton(QStringLiteral("Umbenennen oder entfernen …"));
    manage->setObjectName(QStringLiteral("manageCertificates"));
    connect(add, &QPushButton::clicked, this, &CertificateSettingsPage::addCertificate);
    connect(manage, &QPushButton::clicked, this, &CertificateSettingsPage::manageCertificates);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(manage);
    buttons->addStretch();
    layout()->addWidget(list);
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    showList();
}

void CertificateSettingsPage::showList()
{
    QStringList rows;
    for (const ElsterSignatureList::Entry& entry : ElsterSignatureList::entries())
        rows.append(entry.name + QStringLiteral(" – ") + entry.path);
    m_model->setStringList(rows);
}

void CertificateSettingsPage::addCertificate()
{
    if (ElsterSignatureDialogs::addCertificate(this))
        showList();
}

void CertificateSettingsPage::manageCertificates()
{
    if (ElsterSignatureDialogs::manageCertificates(this))
        showList();
}

void CertificateSettingsPage::discard()
{
    if (ElsterSignatureList::entries() != m_found)
        ElsterSignatureList::setEntries(m_found);
}

TransferSettingsPage::TransferSettingsPage(QWidget* parent)
    : SettingsPage(QStringLiteral("Datenübertragung"), parent), m_testSend(new QCheckBox)
{
    addText(QStringLiteral("Ein Testversand übermittelt an das Finanzamt, kennzeichnet die Daten aber als Test: "
                           "das Finanzamt verarbeitet sie nicht. So lässt sich die Übermittlung ausprobieren."));
    m_testSend->setObjectName(QStringLiteral("testSend"));
    m_testSend->setText(QStringLiteral("Übermittlungen als Testversand senden"));
    m_testSend->setChecked(vnOptionsGlobal::getBoolOption(testSendOption, OptionSection::Printer));
    layout()->addWidget(m_testSend);
}

void TransferSettingsPage::store()
{
    if (m_testSend->isChecked() != vnOptionsGlobal::getBoolOption(testSendOption, OptionSection::Printer))
        vnOptionsGlobal::updateOptionData(DatenTyp(m_testSend->isChecked() ? 1 : 0), testSendOption,
                                          OptionSection::Printer);
}

} // namespace KVO
