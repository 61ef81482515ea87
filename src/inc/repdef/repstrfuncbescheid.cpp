// Report macros of the assessment notices: a value of the current notice,
// the tax office's explanations, and the lines of the comparison of the
// program's computation with the notice.
#include "core/data/datentyp.h"
#include "inc/repdef/repstrfuncs.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/eurotype.h"
#include "core/macro/repnode.h"
#include "core/script/errorstring.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/text/stringhelper.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "inc/repdef/repdefsp.h"
#include "steuer/steuerzugriff.h"

namespace {

// The log names this source "inc/repdef/repdefsp" on purpose, unlike its file:
// the log keeps the source names its readers filter by.
const char* const kSource = "inc/repdef/repdefsp";

// The computation index of the third argument, else of the context (-1
// without one).
int computationIndex(RepNode* node, const QString& indexText)
{
    int index = -1;
    if (indexText.isEmpty()) {
        index = node->getPS() ? node->getPS()->getSteuerKontext() : -1;
    } else {
        bool ok = false;
        index = indexText.toInt(&ok);
        if (!ok)
            index = -1;
    }
    if (!SteuerZugriff::isIndex(index))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("index == -1 || ( index >= 0 && index < 5 )"));
    return index;
}

// The current notice of the list the index reads (the woman's separate and
// special computations 2 and 4 read list 1); null when anything is missing.
const ElsterBDS* currentNotice(RepNode* node, int index, const char* missingText)
{
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    Losst_* notices = steuer ? steuer->Losst() : nullptr;
    const ElsterBDSListe_* list = notices ? notices->GetElsterBDSListe(index == 2 || index == 4 ? 1 : 0) : nullptr;
    if (!list || list->count() < 1)
        return nullptr;
    const ElsterBDS* notice = list->GetAktuellerBescheid();
    if (!notice)
        kvo_logAssert(kSource, __LINE__, QString::fromLatin1(missingText));
    return notice;
}

// "$GETBESCHEID" (0): record number, kind, index.
void noticeValue(RepNode* node, const QString& args)
{
    const SteuerZugriff::DreiArgumente split = SteuerZugriff::dreiArgumente(args);
    node->clearDest();
    const int index = computationIndex(node, split.drittes);
    const ElsterBDS* notice = currentNotice(node, index, "bds != NULL");
    if (!notice)
        return;
    QString number;
    QString sub;
    StringHelper::separate(split.erstes, QStringLiteral("."), number, sub);
    if (!sub.isEmpty()) {
        const QString suffix = QStringLiteral(" (RepStrFuncGetBescheid)");
        ErrorString& errors = node->getRepl()->getErrorString();
        if (errors.isCheckError())
            errors.makeError(nullptr, sub, QStringLiteral("Bescheidvariable nicht gefunden") + suffix);
        else
            vn_logWarning(QStringLiteral("Bescheidvariable %1 nicht gefunden").arg(sub) + suffix);
        node->setDest(QStringLiteral("0"));
        return;
    }
    const ElsterAPI::SteuerbescheidRecord record = notice->getRecord(number);
    if (record.isEmpty()) {
        node->setDest(QStringLiteral("0"));
        return;
    }
    const QString kind = split.zweites.toLower();
    const QString text = kind == QLatin1String("wert") ? notice->getRecordValueString(number)
                                                       : notice->getRecordValueStringDecorated(number);
    if (kind == QLatin1String("datum") && record.getValue().userType() != QMetaType::QDate) {
        // The value stays out of the log.
        vn_logWarning(QStringLiteral("getBescheid - Bescheidnummer %1 - Wert \"%2\" passt nicht zum Format \"%3\"")
                          .arg(record.getID(), QStringLiteral("…"),
                               QLatin1String(QVariant::typeToName(record.getValue().userType()))));
    }
    node->addLiteral(text);
    if (node->getRepl()->getState() == -1)
        node->getRepl()->setState(1);
}

// "$FORMATBESCHEIDSTR" (1): letters and digits, without leading zeros.
void formatNoticeText(RepNode* node, const QString& args)
{
    node->setDest(StringHelper::lettersAndDigitsWithoutLeadingZeros(args));
}

// "$GETBESCHEIDERLAEUTERUNGEN" (2): the explanations of the current notice,
// each a literal, joined by the separator of the output form.
void noticeExplanations(RepNode* node, const QString& args)
{
    const SteuerZugriff::DreiArgumente split = SteuerZugriff::dreiArgumente(args);
    node->clearDest();
    const ElsterBDS* notice = currentNotice(node, computationIndex(node, split.drittes), "bds != nullptr");
    if (!notice)
        return;
    const QStringList explanations = notice->getData().getErlaeuterungenList();
    const int deco = node->outputDeco();
    QString joined;
    for (int i = 0; i < explanations.size(); ++i) {
        node->addLiteral(explanations.at(i));
        joined += explanations.at(i);
        if (i + 1 == explanations.size())
            break;
        QString separator;
        if (deco == parseStruct::DecoHtml)
            separator = QStringLiteral("<br>");
        else if (deco == parseStruct::DecoRtf)
            separator = joined.simplified().endsWith(QLatin1Char('.')) ? QStringLiteral("}\\tablerow{\\tab ") : QStringLiteral("\\line ");
        else if (deco == parseStruct::DecoPlain)
            separator = QStringLiteral("\n");
        else
            kvo_logAssert(kSource, __LINE__, QStringLiteral("unbekanntes Format"));
        node->addDest(separator);
        joined += separator;
    }
}

// The value of a script expression as an amount.
EuroType scriptAmount(RepNode* node, const QString& expression)
{
    QString statement = expression;
    int type = 0;
    vn_execute(statement, node->getPS(), type, true);
    const EuroType amount = EuroType::fromText(statement.trimmed());
    return amount.isNull() ? EuroType() : amount;
}

// The arrow of a difference: favourable, neutral or unfavourable.
QString arrow(int judgement, bool html)
{
    if (html) {
        return judgement > 0 ? QStringLiteral("$IMAGE(STEUERSCH_PFEILE_GRUEN)")
               : judgement == 0 ? QStringLiteral("$IMAGE(STEUERSCH_PFEILE_GELB)")
                                : QStringLiteral("$IMAGE(STEUERSCH_PFEILE_ROT)");
    }
    if (judgement > 0)
        return QStringLiteral("\\f0\\fs18\\b\\f4 y \\f0\\b0\\f0\\fs18");
    return judgement == 0 ? QStringLiteral("\\f0\\fs20\\b\\textred0\\textgreen150\\textblue0\\f4 \u00FE "
                                           "\\f0\\textred0\\textgreen0\\textblue0\\b0\\f0\\fs18")
                          : QStringLiteral("\\f0\\fs20\\b\\textred200\\textgreen0\\textblue0\\f4 \u00FD "
                                           "\\f0\\textred0\\textgreen0\\textblue0\\b0\\f0\\fs18");
}

} // namespace

void RepStrFuncGetBescheid(RepNode* node, const QString& args)
{
    // The explanations need no argument (the index falls back to the
    // context's).
    if (args.isEmpty() && node->getAction() != 2)
        return;
    switch (node->getAction()) {
    case 0: noticeValue(node, args); return;
    case 1: formatNoticeText(node, args); return;
    case 2: noticeExplanations(node, args); return;
    default: node->setNotHandled();
    }
}

// "$BESCHEIDPRUEFERLINE": label, computed expression, notice records
// ("|"-separated), combine mode, rounding, decimals, two unused values,
// negate, direction.
void RepStrFuncBescheidPruefer(RepNode* node, const QString& args)
{
    if (args.isEmpty())
        return;
    QString values[10];
    QString rest = args;
    for (QString& value : values) {
        QString tail;
        StringHelper::separateSave(rest, QStringLiteral(","), value, tail);
        rest = tail;
    }
    const QString& label = values[0];
    const QString& combine = values[3];
    const QString& rounding = values[4];
    const int decimals = values[5].toInt();

    EuroType computed = scriptAmount(node, values[1]);
    const QStringList fields = values[2].split(QLatin1Char('|')).mid(0, 100);
    const auto noticeAmount = [node](const QString& field) {
        return scriptAmount(node, QStringLiteral("getBescheid(") + field + QLatin1Char(')'));
    };
    EuroType assessed;
    if (!fields.isEmpty() && !fields.first().isEmpty() && combine == QLatin1String("SUB")) {
        assessed = noticeAmount(fields.first());
        for (int i = 1; i < fields.size(); ++i) {
            if (!fields.at(i).isEmpty())
                assessed -= noticeAmount(fields.at(i));
        }
    } else {
        for (int i = 1; i < fields.size(); ++i) {
            if (!fields.at(i).isEmpty())
                assessed += noticeAmount(fields.at(i));
        }
    }
    const auto round = [&](const EuroType& value) {
        return rounding == QLatin1String("auf") ? value.RundenAuf(decimals)
               : rounding == QLatin1String("ab") ? value.RundenAb(decimals)
                                                  : value.Runden(decimals);
    };
    computed = round(computed);
    assessed = round(assessed);
    if (values[8] == QLatin1String("true")) {
        computed = -computed;
        assessed = -assessed;
    }
    const EuroType difference = assessed - computed;
    int judgement = difference.cents() == 0 ? 0 : difference.isNegative() ? -1 : 1;
    if (values[9] != QLatin1String("true"))
        judgement = -judgement;

    const int flags = EuroType::Grouped | EuroType::CurrencySign;
    const QString a = assessed.getText(decimals, flags);
    const QString c = computed.getText(decimals, flags);
    const QString d = difference.getText(decimals, flags);
    const bool html = node->outputDeco() == parseStruct::DecoHtml;
    if (html) {
        node->setDest(QStringLiteral("<tr><td>") + label + QStringLiteral("</td><td class=\"rechts\">") + a
                      + QStringLiteral("</td><td class=\"rechts\">") + c + QStringLiteral("</td><td class=\"rechts\">") + d
                      + QStringLiteral("</td><td>") + arrow(judgement, true) + QStringLiteral("</td>"));
        // The arrow is an image macro.
        node->setDone(false);
    } else {
        node->setDest(label + QStringLiteral("\\tab") + a + QStringLiteral("\\tab") + c + QStringLiteral("\\tab") + d
                      + QStringLiteral("\\tab") + arrow(judgement, false));
    }
}
