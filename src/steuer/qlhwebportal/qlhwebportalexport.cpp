// The export of the open case's member to the association's web portal. In
// the portal's words the export is its "MGImport"; its "MGExport" looks
// members up.
#include "core/data/datentyp.h"
#include "steuer/qlhwebportal/qlhwebportal.h"

#include "steuer/qlhwebportal/qlhwebportalbmg.h"
#include "steuer/qlhwebportal/qlhwebportaldialoge.h"
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/text/checkedreader.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDomDocument>
#include <QInputDialog>
#include <QUuid>

#include <optional>

using M = KVO_QlhWebPortalMitglied;

namespace {

const QString kPerson = QStringLiteral("Aa_[M]\\Aa0001_");
const QString kMemberNumber = QStringLiteral("aa1_QLHWebPortalMandantennummer");
const QString kExportTitle = QStringLiteral("Unterschiede beim Exportieren in das QLH WebPortal");
const QString kUpdated = QStringLiteral("Die Daten des Mitgliedes wurden aktualisiert.");

// The highest fee basis the user may enter.
constexpr double kMaxBmg = 10000000.0;

QString personPath(const QString& name) { return kPerson + QLatin1Char('\\') + name; }

QString caseText(Steuer* steuer, const QString& name)
{
    return steuer->getValue(personPath(name)).DatenTyp2TextString(QString(), 0);
}

// A case of the portal gets its reference number once, before anything is
// sent; it is stored with the case.
void ensureReferenceNumber(Steuer* steuer)
{
    const QString name = QStringLiteral("aa1_QLHWebPortalReferenzID");
    if (!steuer || !steuer->GetDB(kPerson) || !caseText(steuer, name).isEmpty())
        return;
    steuer->setValue(personPath(name), DatenTyp(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    steuer->UpdateAll();
}

// The fee basis as the user confirms it, from the computed one; none when
// the user cancels.
std::optional<double> askBmg(double computed)
{
    QInputDialog input(vnCommonApplication::appMainWidget(false));
    input.setInputMode(QInputDialog::DoubleInput);
    input.setWindowTitle(QStringLiteral("BMG eingeben"));
    input.setLabelText(QStringLiteral("BMG:"));
    input.setDoubleDecimals(2);
    input.setDoubleRange(0, kMaxBmg);
    input.setDoubleValue(computed);
    if (KvoServices::runModalDialog(input) != QDialog::Accepted)
        return std::nullopt;
    return input.doubleValue();
}

// The export against the portal's member: the user confirms what differs
// (the rows ticked do not matter, the whole member is sent). False when
// nothing differs or the user does not confirm.
bool confirmAgainst(const M& portal, const M& member)
{
    DiffDataMap rows = vn_qlhCollectDifferences(portal, member);
    if (rows.isEmpty()) {
        vn_qlhShowNotice(kQlhNoDifferences);
        return false;
    }
    return vn_qlhShowDifferences(&rows, kExportTitle, false);
}

// The portal answered with its member list: the member was stored.
bool confirmsExport(const QString& answer)
{
    QDomDocument document;
    return KvoPlatformApi::CheckedReader::readXml(answer, KVO_QlhWebPortal::kMaxAnswerBytes, &document)
           && document.elementsByTagName(QStringLiteral("MGListe")).count() > 0;
}

// The portal's member number goes into a case that has none yet, and into
// its client number while that is empty; an open form of the taxpayer's
// personal data shows it at once.
void takeOverMemberNumber(Steuer* steuer, const QString& answer)
{
    if (!steuer || !steuer->GetDB(kPerson) || !caseText(steuer, kMemberNumber).isEmpty())
        return;
    const QList<M> members = vn_qlhReadMitgliedListe(answer);
    if (members.isEmpty())
        return;
    const QString number = members.first().value(M::MGNr);
    steuer->setValue(personPath(kMemberNumber), DatenTyp(number));
    if (caseText(steuer, QStringLiteral("aa1_Mandantennummer")).isEmpty())
        steuer->setValue(personPath(QStringLiteral("aa1_Mandantennummer")), DatenTyp(number));
    steuer->UpdateAll();
    Verwaltung* stack = GetFensterStack(1);
    zWinDialog* top = stack ? stack->GetTop() : nullptr;
    if (top && top->getDlgPath() == QLatin1String("AA[M]\\AA0001"))
        top->setControlsToDefault();
}

} // namespace

bool KVO_QlhWebPortal::exportMitglied()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    ensureReferenceNumber(steuer);
    if (steuer && steuer->SichernNoetig()) {
        vn_qlhShowError(QStringLiteral("Bitte speichern Sie ihre Daten vor dem Export in das QLH Webportal."));
        return false;
    }
    if (!login())
        return false;

    M member = M::fromFall(steuer);
    if (member.isEmpty()) {
        vn_qlhShowNotice(
            QStringLiteral("Sie haben noch keine Stammdaten eingegeben, die ans Portal übermittelt werden können."));
        return false;
    }
    QString missing;
    if (member.toExportXml(&missing).isEmpty()) {
        vn_qlhShowError(missing);
        return false;
    }

    bool rental = false;
    QList<KVO_QlhWebPortalBmgZeile> lines;
    const std::optional<double> bmg = askBmg(berechneBMG(rental, lines).toDouble());
    if (!bmg)
        return false;
    member.setValue(M::BMG, QString::number(*bmg, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    member.setValue(M::VV, rental ? QStringLiteral("-1") : QStringLiteral("0"));

    QString answer;
    QString error;
    if (!callPortal(QStringLiteral("MGExport"), vn_qlhLookupRequestFromFall(steuer), &answer, &error, false)) {
        showExchangeError(error);
        return false;
    }
    // With exactly one member the user confirms the export against it.
    const QList<M> found = vn_qlhReadMitgliedListe(answer);
    if (found.size() == 1 && !confirmAgainst(found.first(), member))
        return false;

    // The whole member as the portal's "MGImport"; a new one with "-n".
    const auto send = [&](bool newMember) {
        const QString request = member.toExportXml(&missing);
        if (request.isEmpty()) {
            vn_qlhShowError(missing);
            return false;
        }
        if (!callPortal(QStringLiteral("MGImport"), request, &answer, &error, newMember)) {
            showExchangeError(error);
            return false;
        }
        return true;
    };
    if (!send(false))
        return false;
    if (confirmsExport(answer)) {
        takeOverMemberNumber(steuer, answer);
        vn_qlhShowNotice(kUpdated);
        return true;
    }

    // Otherwise the portal names the members that might be this one.
    bool createNew = false;
    const QList<M> candidates = vn_qlhReadMitgliedListe(answer);
    if (candidates.isEmpty()) {
        if (!vn_qlhAsk(QStringLiteral("Es wurde im QLH WebPortal kein Mitglied gefunden, dass zu den in dieser Datei "
                                      "eingetragenen Daten passt.<br>Wollen Sie ein neues Mitglied anlegen?")))
            return false;
        createNew = true;
    } else {
        const M chosen = vn_qlhChooseMember(candidates, true, &createNew);
        if (!createNew) {
            if (chosen.isEmpty())
                return false;
            member.setValue(M::MGNr, chosen.value(M::MGNr));
            if (!confirmAgainst(chosen, member) || !send(false))
                return false;
        }
    }
    if (createNew && !send(true))
        return false;
    if (!confirmsExport(answer)) {
        vn_qlhShowError(QStringLiteral("Die Daten des Mitgliedes konnten nicht in das QLH WebPortal exportiert werden."));
        return false;
    }
    takeOverMemberNumber(steuer, answer);
    vn_qlhShowNotice(createNew ? QStringLiteral("Das Mitglied wurde neu im QLH WebPortal angelegt.") : kUpdated);
    return true;
}
