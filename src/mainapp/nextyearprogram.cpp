#include "mainapp/nextyearprogram.h"

#include "core/case/casehandover.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "gui/style/vnicons.h"
#include "kvoservices/message/message.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QDir>
#include <QProcess>

namespace NextYearProgram {

namespace {

const QString kCheckOption = QStringLiteral("CheckForNextYearProg");
// "CheckForNextYearProg": do not offer the program again.
constexpr int kDoNotOffer = 101;
constexpr int kNextYear = 2019;

enum class Choices { Uebernehmen = 0, HierOeffnen = 1 };

Launcher& launcher()
{
    static Launcher current;
    return current;
}

bool launch(const QString& program, const QStringList& arguments)
{
    if (launcher())
        return launcher()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

} // namespace

void setLauncherForTests(Launcher replacement)
{
    launcher() = std::move(replacement);
}

bool openInNextYearProgramm(QWidget* parent, const QString& file)
{
    if (vnOptionsGlobal::getOptionData(kCheckOption).toInt() == kDoNotOffer || file.isEmpty())
        return false;
    if (CaseHandOver::header(file).getDatenVorjahrValue() != 0)
        return false;
    QString program;
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    if (!parameters || !parameters->isProgramInstalled(kNextYear, program))
        return false;

    const QString year = QStringLiteral("$PRJYEAR($IF(isProg('*JEV*');0;1))");
    KvoServices::SelectionMessage<Choices> box(
        parent && parent->isVisible() ? parent : nullptr, QStringLiteral("Datei öffnen"),
        QStringLiteral("<p style=\"line-height : 125%;\">Auf ihrem Rechner ist die Version ") + year
            + QStringLiteral(" dieses Programmes installiert.</p><p>Was wollen Sie tun?</p>"),
        QString(),
        {{Choices::Uebernehmen, kvo_getPixmap(QStringLiteral("ICON_DATENUEBERNAHME%5Bn_s32%5D"), 24, 0),
          QStringLiteral("Daten in die Version ") + year + QStringLiteral(" übernehmen"), QString()},
         {Choices::HierOeffnen, kvo_getPixmap(QStringLiteral("ICON_OEFFNEN%5Bn_s32%5D"), 24, 0),
          QStringLiteral("Datei im aktuellen Programm öffnen"), QString()}},
        KVO::DialogButton::Cancel, QString());
    box.setCheckBoxVisible(true);
    box.setCheckBoxChecked(false);
    box.setCheckBoxText(vn_replaceMacroText(QStringLiteral("Diese Auswahl nicht mehr anbieten")));
    box.exec();

    bool handedOver = false;
    if (box.selectedValue() == Choices::Uebernehmen) {
        handedOver = launch(program, {file});
        if (!handedOver)
            KvoServices::Message::message(
                parent, QStringLiteral("Hinweis"),
                KvoServices::MessageText(QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden. Die Datei "
                                                        "wird in diesem Programm geöffnet."))
                    .arg(QDir::toNativeSeparators(program)));
    }
    if (box.checkBoxIsChecked())
        vnOptionsGlobal::updateOptionData(DatenTyp(kDoNotOffer), kCheckOption);
    return handedOver;
}

bool hasPreviousYearData(const QString& file)
{
    return !file.isEmpty() && CaseHandOver::header(file).getDatenVorjahrValue() > 0;
}

} // namespace NextYearProgram
