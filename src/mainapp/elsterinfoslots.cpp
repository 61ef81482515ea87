#include "mainapp/elsterinfoslots.h"

#include "base/log/vnlog.h"
#include "core/case/fallinfoxml.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/print/anlage.h"
#include "elster/checks/elstererrorzeile.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnicons.h"
#include "gui/viewer/formularapp.h"
#include "kvoservices/message/message.h"
#include "mainapp/fenu.h"
#include "mainapp/filingwizard/filingreturns.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStatusBar>

namespace {

// Entries shorter than this hold no reports.
const int kReportFields = VNFallInfoXml::Reports + 1;
// Entries shorter than this hold no name to repair with.
const int kNameFields = VNFallInfoXml::Name + 1;
// Entries shorter than this name no kind of filing.
const int kKindFields = VNFallInfoXml::FilingClass + 1;
// Versions that wrote a wrong name into the report: the years 2006 to 2008
// and 2009 before this build.
const int kRepairedBuild = 8371;

// The first capture of the pattern (minimal matching); null when it does
// not match.
QString firstCapture(const QString& rtf, const QString& pattern)
{
    const QRegularExpressionMatch match =
        QRegularExpression(pattern, QRegularExpression::InvertedGreedinessOption).match(rtf);
    return match.hasMatch() ? match.captured(1) : QString();
}

const int kStatusMessageMs = 8000;

const QString kNamePattern = QStringLiteral("\\\\b Name\\\\b0 \\\\line (.*)\\\\line");

} // namespace

void ElsterInfoSlots::showInfo(bool spouse)
{
    const QString note =
        vnOptionsGlobal::getOptionData(spouse ? QStringLiteral("AbgabeAbgabeElsterInfoGatte")
                                              : QStringLiteral("AbgabeAbgabeElsterInfo"),
                                       OptionSection::FileProperties)
            .toQString();
    if (note.isEmpty()) {
        // No box, as the office sent no note; the menu entry still answers.
        m_window.statusBar()->showMessage(QStringLiteral("Es liegen keine Informationen der Finanzverwaltung vor."),
                                          kStatusMessageMs);
        return;
    }
    KvoServices::Message::message(
        &m_window, QString(),
        KvoServices::MessageText(QStringLiteral("<table><tr ><td valign=\"middle\" width=\"50px\"><img "
                                                "src=\"vnfile:///ICON_ELSTERFORMULAR\" /></td><td valign=\"top\"><h4>"
                                                "Wichtige Nachricht(en) der Finanzverwaltung</h4>%1</td></tr></table>"))
            .arg(note));
}

void ElsterInfoSlots::showNotPossible()
{
    const QStringList obstacles = FilingReturns::obstacles(BesitzerBeide);
    if (obstacles.isEmpty()) {
        Hinweis(&m_window,
                KvoServices::MessageText(QStringLiteral("<p>Dieser Fall kann per ELSTER an das Finanzamt übermittelt "
                                                        "werden.</p>")),
                QStringLiteral("Abgabe per ELSTER möglich"));
        return;
    }
    const ElsterErrorZeile line = ElsterErrorZeile::fromInternalError(
        ElsterErrorZeile::kAbgabeNichtMoeglich, ElsterErrorSourceInfo(vnElsterCheckOptions::getDefaultValuesFromOtherData()));
    // The reasons are values (a folder, the system's words): markers, never markup.
    QString reasons;
    for (int i = 1; i <= obstacles.size(); ++i)
        reasons += QStringLiteral("<li>%") + QString::number(i) + QStringLiteral("</li>");
    KvoServices::MessageText text((obstacles.size() == 1 ? QStringLiteral("<p>Der Grund:</p><ul>") : QStringLiteral("<p>Die Gründe:</p><ul>")) + reasons + QStringLiteral("</ul>")
                                  + line.errorText());
    for (const QString& obstacle : obstacles)
        text = text.arg(obstacle);
    Hinweis(&m_window, text, line.titleText());
}

void ElsterInfoSlots::showBatch()
{
    PostQtWmCommand(m_window, CommandId::FilingBatchShow, 0);
}

void ElsterInfoSlots::showBatchSuccess()
{
    const int chosen = KvoServices::runSelectionMessage<int>(
        &m_window, QStringLiteral("Daten erfolgreich abgelegt"),
        QStringLiteral("Die Daten liegen nun auf dem ELSTER-Stapel und warten darauf von Ihnen abgeschickt zu werden."),
        QString(),
        {KVO::SelectionMessageButton<int>(1, kvo_getPixmap(QStringLiteral("ICON_ELSTERSTAPEL"), 24, 0),
                                          QStringLiteral("ELSTER-Stapel öffnen"), QString())},
        KVO::DialogButton::Ok, QString());
    if (chosen == 1) {
        if (QWidget* main = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*main, CommandId::FilingBatchShow, 0);
    }
}

int ElsterInfoSlots::chooseEntry(const QStringList& entries, int which)
{
    if (which >= 0)
        return which;
    const int kind = which == -1 ? VNFallInfoXml::ReturnFiling : which == -2 ? VNFallInfoXml::OtherFiling : 0;
    for (int i = entries.size() - 1; kind != 0 && i >= 0; --i) {
        const QStringList fields = entries.at(i).split(QLatin1Char(','));
        bool ok = false;
        if (fields.size() >= kKindFields && fields.at(VNFallInfoXml::FilingClass).toUInt(&ok) == uint(kind) && ok)
            return i;
    }
    return entries.size() - 1;
}

bool ElsterInfoSlots::needsNameRepair(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char(' '));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int year = QString(parts.at(0)).remove(QLatin1Char('.')).toInt(&ok);
    if (!ok)
        return false;
    if (year >= 2006 && year <= 2008)
        return true;
    bool buildOk = false;
    const int build = parts.at(2).toInt(&buildOk);
    return year == 2009 && buildOk && build < kRepairedBuild;
}

QString ElsterInfoSlots::reportTitle(const QString& rtf)
{
    QString kind = firstCapture(rtf, QStringLiteral("\\\\b Art der Erklärung\\\\b0 \\\\line (.*)\\\\line"));
    if (kind.isNull())
        kind = firstCapture(rtf, QStringLiteral("\\\\b Art der Anmeldung\\\\b0 \\\\line (.*)\\\\line"));
    return QStringLiteral("Sendebericht ") + kind;
}

QString ElsterInfoSlots::repairName(const QString& rtf, const QString& name)
{
    const QString written = firstCapture(rtf, kNamePattern);
    if (written.isNull() || written == name)
        return rtf;
    const QString line = QStringLiteral("\\b Name\\b0 \\line %1\\line");
    return QString(rtf).replace(line.arg(written), line.arg(name), Qt::CaseSensitive);
}

void ElsterInfoSlots::showSendReport(int which)
{
    const QStringList entries = VNFallInfoXml::entries();
    const int chosen = chooseEntry(entries, which);
    QList<Anlage> pages;
    if (chosen < entries.size()) {
        const QStringList fields = entries.at(chosen).split(QLatin1Char(','));
        if (fields.size() < kReportFields) {
            vn_logWarning(QStringLiteral("Sendebericht: Eintrag %1 der Abgabeliste ist unvollständig").arg(chosen));
        } else {
            const bool repair = needsNameRepair(
                vnOptionsGlobal::getOptionData(QStringLiteral("AbgabeProgrammversion"), OptionSection::FileProperties)
                    .toQString());
            if (repair && fields.size() < kNameFields)
                vn_logWarning(QStringLiteral("Sendebericht: Eintrag %1 der Abgabeliste nennt keinen Namen").arg(chosen));
            for (const QString& encoded : fields.at(VNFallInfoXml::Reports).split(VNFallInfoXml::reportSeparator(),
                                                                                 Qt::SkipEmptyParts)) {
                QString report = VNFallInfoXml::fromEncoded(encoded);
                if (repair && fields.size() >= kNameFields)
                    report = repairName(report, VNFallInfoXml::fromEncoded(fields.at(VNFallInfoXml::Name)));
                Anlage page(nullptr, pages.size(), nullptr, 0);
                page.setBesitzer(1);
                const QString title = reportTitle(report);
                page.setTitel(title, 0);
                page.setTitel(title, 1);
                zPrintString text;
                text.append(report);
                page.setString(text);
                pages.append(page);
            }
        }
    }
    QWidget* modal = QApplication::activeModalWidget();
    vnFormularPreview::showAnlagenWindow(modal ? modal : &m_window, QStringLiteral("ELSTER-Sendebericht"), pages);
}
