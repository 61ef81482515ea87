#include "mainapp/fenuabruf.h"

#include "core/data/datentyp.h"
#include "mainapp/elsterdokumente.h"
#include "mainapp/fenu.h"

#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "elster/retrieval/kvoasteinrichtungdialog.h"
#include "gui/style/vnicons.h"
#include "kvoservices/message/messagetext.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

namespace {

const QString kLastRunDate = QStringLiteral("LetztesSteuerAbrufDatum");
const QString kStartOption = QStringLiteral("ElsterAbrufStart");

TaxDataRetrievalStart::Today& todayClock()
{
    static TaxDataRetrievalStart::Today clock;
    return clock;
}

QDate today()
{
    return todayClock() ? todayClock()() : QDate::currentDate();
}

// "ElsterAbrufStart" is 1 unless the user turned it off.
bool startsWithCase()
{
    const DatenTyp value = vnOptionsGlobal::getOptionData(kStartOption, OptionSection::Printer);
    return value.isEmptyValue() || value.toInt() == 1;
}

} // namespace

void TaxDataRetrievalStart::setTodayForTests(Today clock)
{
    todayClock() = std::move(clock);
}

void TaxDataRetrievalStart::run()
{
    m_window.setProperty(kNewReceiptsProperty, false);
    if (!vnOptionsGlobal::isComponent(ComponentSwitch::SteuerAutomatik)
        || !KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL))
        return;
    const int status = vnTolmCloudUtils::getAbrufstatus();
    if (status == vnAbrufStatus::Active && startsWithCase()) {
        if (firstRunToday())
            m_window.setProperty(kNewReceiptsProperty, true);
    } else if (status == vnAbrufStatus::CodesPending && startsWithCase()) {
        if (firstRunToday())
            remindOfUnlockCodes();
    }
}

bool TaxDataRetrievalStart::firstRunToday()
{
    const QDate now = today();
    const QDate last = vnOptionsGlobal::getOptionData(kLastRunDate, OptionSection::FileProperties).toDate();
    if (last.isValid() && last >= now)
        return false;
    // Into the file at once: reopening the case today without saving it
    // must not run again. A sample case's file stays as installed.
    const ProjektIndex slot = ProjektIndex::activeIndex();
    const QMap<QString, DatenTyp> values{{kLastRunDate, DatenTyp(now)}};
    const bool sample = vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties);
    if (CaseStore::storeProperties(sample ? QString() : m_window.getFName(), slot, values))
        m_window.setFileStamp(GetSteuerPtr(slot)->fileStamp());
    return true;
}

void TaxDataRetrievalStart::remindOfUnlockCodes()
{
    enum class Choices { EnterCodes = 0, Later = 1 };
    KvoServices::SelectionMessage<Choices> box(
        &m_window, QStringLiteral("$TR(TOLMABRUFSERVICE)- Freischaltung erforderlich"),
        QStringLiteral("<p>Der $TR(TOLMABRUFSERVICE) ist noch nicht fertig eingerichtet, es fehlt noch die "
                       "Freischaltung. Wenn Ihnen die Briefe mit den Freischaltcodes vorliegen, dann geben Sie diese "
                       "bitte ein.</p>"),
        QString(),
        {{Choices::EnterCodes, kvo_getPixmap(QStringLiteral("ICON_STEUER_ABRUF"), 24, 0),
          QStringLiteral("Freischaltcodes eingeben"), QString(), QString()},
         {Choices::Later, kvo_getPixmap(QStringLiteral("ICON_VOR"), 24, 0),
          QStringLiteral("Weiter (Freischaltcodes liegen noch nicht vor)"), QString(), QString()}},
        KVO::DialogButton::NoButton, vn_translate(QStringLiteral("GOLINK_ABRUFEINRICHTEN")));
    box.setHelpButtonText(KvoServices::expandMessageMacros(QStringLiteral("So geht's - $TR(TOLMABRUFSERVICE) einrichten")));
    box.setWindowFilePath(QStringLiteral("tech/elster_vast.html"));
    box.exec();
    if (box.selectedValue() == Choices::EnterCodes)
        QMetaObject::invokeMethod(&m_window, "startAbrufEinrichtung", Qt::QueuedConnection);
}

void vnFhoMainWindow::startSteuerAbrufAutomatic()
{
    TaxDataRetrievalStart(*this).run();
}

void vnFhoMainWindow::startAbrufEinrichtung()
{
    ::startAbrufEinrichtung(this);
}
