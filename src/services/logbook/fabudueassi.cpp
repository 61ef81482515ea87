#include "services/logbook/fabudueassi.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/case/casefileversion.h"
#include "core/data/datentyp.h"
#include "core/model/datenbasebuildlist.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/wizard/filechoicerow.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/message/message.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const bool s_dataClass = [] {
    vnAddDatenBaseBuildList(FabuDueassiDialog_::className(), [] { return std::make_unique<FabuDueassiDialog_>(); });
    return true;
}();

void hinweis(QWidget* parent, const KvoServices::MessageText& text)
{
    KvoServices::Message::message(parent, QStringLiteral("Hinweis"), text);
}

} // namespace

void FabuDueassiDialog_::setStart(int value, const QString& name)
{
    wert = value;
    if (QFileInfo(name).isFile())
        datei = name;
    else
        fallname = name;
}

QString FabuDueassiDialog_::setDatei(const QString& path, QWidget* parent)
{
    quelle.reset();
    datei = path.trimmed();
    if (datei.isEmpty())
        return QStringLiteral("Bitte wählen Sie das Fahrtenbuch des Vorjahres.");
    auto source = std::make_unique<FabuUebernahme>(datei, CaseFileVersion::kTaxYear, vn_getNextFreeSteuerPtrIndex());
    if (!source->fehler().isEmpty())
        return source->fehler();
    const int password = askPassword(parent, QFileInfo(datei).fileName(), source->slot());
    if (password != PasswordAccepted && password != PasswordNotNeeded)
        return QStringLiteral("Ohne das Passwort der Datei \"%1\" wird nichts übernommen.").arg(QFileInfo(datei).fileName());
    if (fallname.isEmpty()) {
        const Steuer* steuer = GetSteuerPtr(source->slot());
        const QString earlier = steuer ? steuer->property(QStringLiteral("FallName")).toQString() : QString();
        fallname = earlier.isEmpty() ? QFileInfo(datei).completeBaseName() : earlier;
    }
    quelle = std::move(source);
    return QString();
}

bool FabuDueassiDialog_::uebernahme(bool withMessage)
{
    QWidget* parent = KvoServices::DialogHelper::getDialogParent();
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    FabuGlobal* logbook = GetFabuGlobalExternal(ProjektIndex::activeIndex().slot());
    FabuDB* target = logbook ? logbook->database() : nullptr;
    FabuUebernahme::Anzahl taken;
    if (!quelle || !steuer || !target || !quelle->uebernehmen(*target, teile, &taken)) {
        if (withMessage)
            hinweis(parent, KvoServices::MessageText(QStringLiteral("Es wurde nichts übernommen.")));
        return false;
    }
    if (!fallname.isEmpty())
        steuer->setProperty(QStringLiteral("FallName"), DatenTyp(fallname));
    steuer->setDatenuebernahmeVeranlagungsjahr(CaseFileVersion::kTaxYear - 1);
    steuer->SetSichernNoetig();
    if (withMessage)
        hinweis(parent, KvoServices::MessageText(QStringLiteral("Aus dem Fahrtenbuch \"%1\" wurden übernommen: %2."))
                            .arg(QFileInfo(datei).fileName()).arg(taken.text(teile)));
    quelle.reset();
    return true;
}

FabuDueassiDialog::FabuDueassiDialog(QWidget* parent, const QString& title)
    : kvoOverlayWizzardDialog(parent, title, Qt::WindowFlags(), 1, QStringLiteral("jetzt_uebernehmen"))
{
    Q_UNUSED(s_dataClass)
    setObjectName(QStringLiteral("FabuDueassiDialog"));
}

FabuDueassiDialog_* FabuDueassiPage::data() const
{
    return dynamic_cast<FabuDueassiDialog_*>(editDaten());
}

FabuDueassiPage00::FabuDueassiPage00(QWidget* parent)
    : FabuDueassiPage(FabuDueassiDialog_::NamePage, 0, parent), m_name(new QLineEdit(this))
{
    setTitleText(QStringLiteral("Name des Falls"));
    m_name->setObjectName(QStringLiteral("fallname"));
    replaceControlInLayout(m_name, QStringLiteral("fallname"), false, 0);
    setFirstFocusWidget(m_name);
}

bool FabuDueassiPage00::eingabeOk()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        hinweis(this, KvoServices::MessageText(QStringLiteral("Bitte geben Sie einen Namen für den neuen Fall ein.")));
        return false;
    }
    if (FabuDueassiDialog_* own = data())
        own->fallname = name;
    return true;
}

FabuDueassiPage01::FabuDueassiPage01(QWidget* parent)
    : FabuDueassiPage(FabuDueassiDialog_::FilePage, 0, parent),
      m_file(new FileChoiceRow(QStringLiteral("Fahrtenbuch des Vorjahres"),
                               QStringLiteral("Fahrtenbücher (*.fabu*);;Alle Dateien (*)"), this,
                               QStringLiteral("Ändern …")))
{
    setTitleText(QStringLiteral("Fahrtenbuch des Vorjahres"));
    replaceControlInLayout(m_file, QStringLiteral("datei"), false, 0);
    setFirstFocusWidget(m_file->edit());
}

void FabuDueassiPage01::initBeforeShow()
{
    if (FabuDueassiDialog_* own = data())
        m_file->edit()->setText(own->datei);
}

bool FabuDueassiPage01::eingabeOk()
{
    FabuDueassiDialog_* own = data();
    if (!own)
        return false;
    const QString reason = own->setDatei(m_file->path(), this);
    if (!reason.isEmpty())
        hinweis(this, KvoServices::MessageText(QStringLiteral("%1")).arg(reason));
    return reason.isEmpty();
}

FabuDueassiPage02::FabuDueassiPage02(QWidget* parent) : FabuDueassiPage(FabuDueassiDialog_::PartsPage, 0, parent)
{
    setTitleText(QStringLiteral("Was übernommen wird"));
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const QVector<QPair<QString, bool FabuUebernahme::Teile::*>> parts{
        {QStringLiteral("Fahrzeuge (mit dem letzten Kilometerstand als Anfangskilometerstand)"), &FabuUebernahme::Teile::fahrzeuge},
        {QStringLiteral("Fahrer"), &FabuUebernahme::Teile::fahrer},
        {QStringLiteral("Geschäftspartner"), &FabuUebernahme::Teile::geschaeftspartner},
        {QStringLiteral("Orte"), &FabuUebernahme::Teile::orte},
        {QStringLiteral("Routen"), &FabuUebernahme::Teile::routen},
        {QStringLiteral("Zwecke"), &FabuUebernahme::Teile::zwecke},
        {QStringLiteral("Kostenarten"), &FabuUebernahme::Teile::kostenarten},
        {QStringLiteral("Regelmäßige Kosten"), &FabuUebernahme::Teile::regelmaessig},
    };
    for (const auto& part : parts) {
        auto* tick = new QCheckBox(part.first, box);
        layout->addWidget(tick);
        m_parts.append({tick, part.second});
    }
    replaceControlInLayout(box, QStringLiteral("teile"), false, 0);
}

void FabuDueassiPage02::initBeforeShow()
{
    FabuDueassiDialog_* own = data();
    const FabuUebernahme::Anzahl found = own && own->quelle ? own->quelle->vorhanden() : FabuUebernahme::Anzahl();
    const int counts[] = {found.fahrzeuge, found.fahrer, found.geschaeftspartner, found.orte,
                          found.routen,    found.zwecke, found.kostenarten,       found.regelmaessig};
    for (int i = 0; i < m_parts.size(); ++i) {
        m_parts.at(i).first->setChecked(own && own->teile.*m_parts.at(i).second);
        m_parts.at(i).first->setEnabled(counts[i] > 0);
    }
}

bool FabuDueassiPage02::eingabeOk()
{
    if (FabuDueassiDialog_* own = data()) {
        for (const auto& part : m_parts)
            own->teile.*part.second = part.first->isChecked() && part.first->isEnabled();
    }
    return true;
}

FabuDueassiPage03::FabuDueassiPage03(QWidget* parent)
    : FabuDueassiPage(FabuDueassiDialog_::SummaryPage, 0, parent), m_summary(new QLabel(this))
{
    setTitleText(QStringLiteral("Zusammenfassung"));
    m_summary->setObjectName(QStringLiteral("zusammenfassung"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    replaceControlInLayout(m_summary, QStringLiteral("zusammenfassung"), false, 0);
}

void FabuDueassiPage03::initBeforeShow()
{
    const FabuDueassiDialog_* own = data();
    if (!own || !own->quelle)
        return;
    m_summary->setText(QStringLiteral("Neuer Fall: %1\nAus \"%2\" werden übernommen: %3.\n\nFahrten, Kosten und Tankquittungen des "
                                      "Vorjahres bleiben im Fahrtenbuch des Vorjahres.")
                           .arg(own->fallname, QFileInfo(own->datei).fileName(), own->quelle->vorhanden().text(own->teile)));
}
