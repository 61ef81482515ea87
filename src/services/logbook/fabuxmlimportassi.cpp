#include "services/logbook/fabuxmlimportassi.h"

#include "core/case/casefileversion.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/model/datenbasebuildlist.h"
#include "gui/wizard/filechoicerow.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "core/text/stringhelper.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

const bool s_dataClass = [] {
    vnAddDatenBaseBuildList(FabuXmlImportAssi_::className(), [] { return std::make_unique<FabuXmlImportAssi_>(); });
    return true;
}();

void hinweis(QWidget* parent, const KvoServices::MessageText& text)
{
    KvoServices::Message::message(parent, QStringLiteral("Hinweis"), text);
}

FabuDB* activeLogbook()
{
    FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
    return logbook ? logbook->database() : nullptr;
}

QLabel* plainLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

KvoServices::MessageText FabuXmlImportAssi_::setDatei(const QString& path)
{
    datei = path.trimmed();
    daten = FabuXmlImport();
    const FabuDB* db = activeLogbook();
    if (!db)
        return QStringLiteral("Der Fall hat kein Fahrtenbuch.");
    if (datei.isEmpty() || !QFileInfo(datei).isFile())
        return QStringLiteral("Bitte wählen Sie eine vorhandene Datei.");
    daten = FabuXmlImport::read(datei, CaseFileVersion::kTaxYear, *db);
    if (daten.fehler.isEmpty())
        return KvoServices::MessageText();
    const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(daten.fehler);
    lines.logUnshown(QStringLiteral("Mobiles Fahrtenbuch: nicht übernommen"));
    return lines.lines(KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" wird nicht übernommen:"))
                           .arg(QFileInfo(datei).fileName()));
}

bool FabuXmlImportAssi_::import(QString& message)
{
    FabuDB* db = activeLogbook();
    if (!db || !daten.fehler.isEmpty() || !daten.schreiben(*db, ersetzen, mitBelegen, &message)) {
        message = QStringLiteral("Es wurde nichts übernommen.");
        return false;
    }
    return true;
}

FabuXmlImportAssi::FabuXmlImportAssi(QWidget* parent, const QString& title)
    : kvoOverlayWizzardDialog(parent, title, Qt::WindowFlags(), 1, QStringLiteral("jetzt_importieren"))
{
    Q_UNUSED(s_dataClass)
    setObjectName(QStringLiteral("FabuXmlImportAssi"));
    showCancelOnLastPage(true);
}

FabuXmlImportAssi_* FabuXmlImportPage::data() const
{
    return dynamic_cast<FabuXmlImportAssi_*>(editDaten());
}

FabuXmlImportEinleitungPage::FabuXmlImportEinleitungPage(QWidget* parent)
    : FabuXmlImportPage(FabuXmlImportAssi_::IntroPage, 0, parent)
{
    setTitleText(QStringLiteral("Einleitung"));
}

FabuXmlImportDateiwahlPage::FabuXmlImportDateiwahlPage(QWidget* parent)
    : FabuXmlImportPage(FabuXmlImportAssi_::FilePage, 0, parent),
      m_file(new FileChoiceRow(QStringLiteral("Mobiles Fahrtenbuch"),
                               QStringLiteral("Mobile Fahrtenbücher (*.xml);;Alle Dateien (*)"), this))
{
    setTitleText(QStringLiteral("Datei wählen"));
    replaceControlInLayout(m_file, QStringLiteral("datei"), false, 0);
    setFirstFocusWidget(m_file->edit());
}

bool FabuXmlImportDateiwahlPage::eingabeOk()
{
    FabuXmlImportAssi_* own = data();
    const KvoServices::MessageText reason =
        own ? own->setDatei(m_file->path()) : KvoServices::MessageText(QStringLiteral("Es wurde nichts übernommen."));
    if (!reason.text().isEmpty())
        hinweis(this, reason);
    return reason.text().isEmpty();
}

FabuXmlImportListPage::FabuXmlImportListPage(int resId, const QString& title, Lines lines, QWidget* parent)
    : FabuXmlImportPage(resId, 0, parent), m_lines(new QStringListModel(this)), m_linesOf(std::move(lines))
{
    setTitleText(title);
    auto* view = new QListView(this);
    view->setObjectName(QStringLiteral("liste"));
    view->setModel(m_lines);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    replaceControlInLayout(view, QStringLiteral("liste"), false, 0);
}

void FabuXmlImportListPage::initBeforeShow()
{
    const FabuXmlImportAssi_* own = data();
    m_lines->setStringList(own ? m_linesOf(own->daten) : QStringList());
}

namespace {

QString stand(bool vorhanden)
{
    return vorhanden ? QStringLiteral("schon im Fahrtenbuch") : QStringLiteral("neu");
}

} // namespace

FabuXmlImportFahrzeugePage::FabuXmlImportFahrzeugePage(QWidget* parent)
    : FabuXmlImportListPage(FabuXmlImportAssi_::VehiclesPage, QStringLiteral("Fahrzeuge"),
                            [](const FabuXmlImport& daten) {
                                QStringList lines;
                                for (const FabuXmlImport::Fahrzeug& fahrzeug : daten.fahrzeuge)
                                    lines << QStringLiteral("%1 %2 (%3)").arg(fahrzeug.kennzeichen, fahrzeug.marke, stand(fahrzeug.vorhanden));
                                return lines;
                            },
                            parent)
{
}

FabuXmlImportFahrerPage::FabuXmlImportFahrerPage(QWidget* parent)
    : FabuXmlImportListPage(FabuXmlImportAssi_::DriversPage, QStringLiteral("Fahrer"),
                            [](const FabuXmlImport& daten) {
                                QStringList lines;
                                for (const FabuXmlImport::Fahrer& fahrer : daten.fahrer)
                                    lines << QStringLiteral("%1 (%2)").arg(fahrer.text(), stand(fahrer.vorhanden));
                                return lines;
                            },
                            parent)
{
}

FabuXmlImportKonfliktePage::FabuXmlImportKonfliktePage(QWidget* parent)
    : FabuXmlImportPage(FabuXmlImportAssi_::ConflictsPage, 0, parent),
      m_count(plainLabel(this, QStringLiteral("anzahl"))),
      m_skip(new QRadioButton(QStringLiteral("Diese Fahrten überspringen (das Fahrtenbuch bleibt, wie es ist)"), this)),
      m_replace(new QRadioButton(QStringLiteral("Diese Fahrten durch die der Datei ersetzen"), this))
{
    setTitleText(QStringLiteral("Fahrten, die es schon gibt"));
    replaceControlInLayout(m_count, QStringLiteral("anzahl"), false, 0);
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_skip->setObjectName(QStringLiteral("ueberspringen"));
    m_replace->setObjectName(QStringLiteral("ersetzen"));
    layout->addWidget(m_skip);
    layout->addWidget(m_replace);
    m_skip->setChecked(true);
    replaceControlInLayout(box, QStringLiteral("wahl"), false, 0);
}

void FabuXmlImportKonfliktePage::initBeforeShow()
{
    const FabuXmlImportAssi_* own = data();
    const int count = own ? own->daten.konflikte() : 0;
    m_count->setText(count == 0 ? QStringLiteral("Keine Fahrt der Datei ist schon im Fahrtenbuch.")
                                : QStringLiteral("%1 Fahrten der Datei sind schon im Fahrtenbuch (dasselbe Fahrzeug, dieselbe "
                                                 "Abfahrt).")
                                      .arg(StringHelper::getNumWithFlags(count, StringHelper::GermanForm)));
    m_skip->setEnabled(count > 0);
    m_replace->setEnabled(count > 0);
}

bool FabuXmlImportKonfliktePage::eingabeOk()
{
    if (FabuXmlImportAssi_* own = data())
        own->ersetzen = m_replace->isChecked();
    return true;
}

FabuXmlImportBelegePage::FabuXmlImportBelegePage(QWidget* parent)
    : FabuXmlImportListPage(FabuXmlImportAssi_::ReceiptsPage, QStringLiteral("Belege"),
                            [](const FabuXmlImport& daten) {
                                QStringList lines;
                                for (const FabuXmlImport::Beleg& beleg : daten.belege)
                                    lines << QStringLiteral("%1 %2 %3: %4 €")
                                                 .arg(beleg.datum.toString(QStringLiteral("dd.MM.yyyy")), beleg.kennzeichen,
                                                      beleg.kostenart,
                                                      QLocale(QLocale::German).toString(beleg.cent / 100.0, 'f', 2));
                                return lines;
                            },
                            parent),
      m_take(new QCheckBox(QStringLiteral("Die Belege als Kosten übernehmen"), this))
{
    m_take->setObjectName(QStringLiteral("belege"));
    m_take->setChecked(true);
    replaceControlInLayout(m_take, QStringLiteral("uebernehmen"), false, 0);
}

bool FabuXmlImportBelegePage::eingabeOk()
{
    if (FabuXmlImportAssi_* own = data())
        own->mitBelegen = m_take->isChecked();
    return true;
}

FabuXmlImportZusammenfassungPage::FabuXmlImportZusammenfassungPage(QWidget* parent)
    : FabuXmlImportPage(FabuXmlImportAssi_::SummaryPage, 0, parent), m_summary(plainLabel(this, QStringLiteral("zusammenfassung")))
{
    setTitleText(QStringLiteral("Zusammenfassung"));
    replaceControlInLayout(m_summary, QStringLiteral("zusammenfassung"), false, 0);
}

void FabuXmlImportZusammenfassungPage::initBeforeShow()
{
    const FabuXmlImportAssi_* own = data();
    if (!own)
        return;
    const FabuXmlImport& daten = own->daten;
    m_summary->setText(QStringLiteral("Aus \"%1\": %2 Fahrzeuge, %3 Fahrer, %4 Fahrten (%5 schon im Fahrtenbuch: %6), %7 Belege (%8).")
                           .arg(QFileInfo(own->datei).fileName())
                           .arg(daten.fahrzeuge.size())
                           .arg(daten.fahrer.size())
                           .arg(daten.fahrten.size())
                           .arg(daten.konflikte())
                           .arg(own->ersetzen ? QStringLiteral("werden ersetzt") : QStringLiteral("werden übersprungen"))
                           .arg(daten.belege.size())
                           .arg(own->mitBelegen ? QStringLiteral("als Kosten") : QStringLiteral("nicht übernommen")));
}
