// Report macros of the electronic filing: the length limit of an ELSTER
// field, the text of the receipts choice, a property of the last send.
#include "core/data/datentyp.h"
#include "inc/repdef/repstrfuncs.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/macro/repnode.h"
#include "core/model/besitzertype.h"
#include "elster/api/kvoelstercore.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/prt.h"
#include "inc/repdef/repdefsp.h"

#include <QMetaProperty>
#include <QVariant>

namespace {

// "$GET_ERICFELD_MAXLENGTH" (500): "999" for a field the client does not know.
void fieldMaxLength(RepNode* node, const QString& fieldId)
{
    node->setDest(QStringLiteral("999"));
    const ElsterAPI::DataRecordInfo info = kvoElsterCore().getRecordInfo(ElsterAPI::DataRecordRequest(fieldId, 0, 0));
    if (info.isEmpty()) {
        vn_logWarning(QStringLiteral("RepStrFuncEricFelder: Feldkennung ") + fieldId + QStringLiteral(" nicht gefunden."));
        return;
    }
    node->setDest(QString::number(info.getMaxValueLength()));
}

// "$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG" (2000): receipts needed, forms
// needed, link (accepted, not used).
void receiptsText(RepNode* node, const QString& args)
{
    const QStringList parts = args.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3 || parts.at(0).isEmpty() || parts.at(1).isEmpty()) {
        vn_logWarning(QStringLiteral("RepStrFuncElster:GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG Funktion erwartet 3 Paramter: bool "
                                     "isBelegeNotwendig, bool isFormularAnlagenNotwendig, string link_href_Value (optional)."));
        return;
    }
    const bool receipts = QVariant(parts.at(0)).toBool();
    const bool forms = QVariant(parts.at(1)).toBool();
    if (forms) {
        node->setDest(QStringLiteral("<p>Ihre Angaben erfordern zwingend, dass für die Bearbeitung Ihrer Erklärung noch Belege "
                                     "eingereicht werden. Deshalb ist eine Abwahl dieses Punktes nicht möglich. </p>"
                                     "<p><b>Tipp:</b>  In der Checkliste erfahren Sie, welche Belege das Finanzamt benötigt.</p>"));
    } else if (receipts) {
        node->setDest(QStringLiteral("<p>Mit dieser Einstellung teilen Sie der Finanzverwaltung mit, dass Sie keine zusätzlichen"
                                     " Belege zur Bearbeitung Ihrer Steuererklärung nachreichen.</p>"
                                     "<p><b>Achtung</b><br> Für einige der Belege besteht eine gesetzliche Vorlagepflicht.<br>"
                                     "Sie können anhand unserer Checkliste prüfen, welche Belege beim Finanzamt eingereicht werden "
                                     "müssen.</p>"));
    }
}

// The transfer ticket may hold "<short>|<long>": the part of three
// characters when the first has them, else the second.
QString ticketPart(const QString& value)
{
    if (!value.contains(QLatin1Char('|')))
        return value;
    const QStringList parts = value.split(QLatin1Char('|'));
    return parts.at(0).size() == 3 ? parts.at(0) : parts.at(1);
}

// "$LAST_ELSTERABGABE_PROPERTY" (5000): owner, property name.
void lastSendProperty(RepNode* node, const QString& args)
{
    const QString prefix = QStringLiteral("RepStrFuncElster LAST_ELSTERABGABE_PROPERTY: ");
    const QStringList parts = args.split(QLatin1Char(','));
    if (parts.size() != 2) {
        vn_logWarning(QStringLiteral("RepStrFuncElster:LAST_ELSTERABGABE_PROPERTY Funktion erwartet 2 Paramter: string für den "
                                     "Besitzer (Beide, Frau, Mann), string READ-Property von kvoAbgabeDaten."));
        return;
    }
    const int owner = Besitzer::fromString(parts.at(0).trimmed());
    if (owner == BesitzerKeiner) {
        vn_logWarning(prefix + QStringLiteral("Im 1 Paramter muss eine String (Beide, Frau, Mann) für den Besitzer angegeben "
                                              "werden. Funktion wird abgebrochen."));
        return;
    }
    Steuer* steuer = GetSteuerPtr(repNodeProjektIndex(node));
    if (!steuer || !steuer->Prt())
        return;
    const kvoAbgabeDaten last = steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, owner);
    if (last.isEmpty())
        return;
    const QString name = parts.at(1).trimmed();
    const QMetaObject& meta = kvoAbgabeDaten::staticMetaObject;
    const int index = meta.indexOfProperty(name.toUtf8().constData());
    if (index < 0) {
        vn_logWarning(prefix + QStringLiteral("Property") + name + QStringLiteral(" nicht in kvoAbgabeDaten gefunden. Funktion wird abgebrochen."));
        return;
    }
    const QMetaProperty property = meta.property(index);
    if (!property.isReadable()) {
        vn_logWarning(prefix + QStringLiteral("Property") + name + QStringLiteral(" ist nicht readable . Funktion wird abgebrochen."));
        return;
    }
    QString value = property.readOnGadget(&last).toString();
    if (name == QLatin1String("ElsterTelenummer"))
        value = ticketPart(value);
    // A filing's values are the case's: literal text.
    node->addLiteral(value);
}

} // namespace

void RepStrFuncElster(RepNode* node, const QString& args)
{
    node->setDone(false);
    node->clearDest();
    switch (node->getAction()) {
    case 500: fieldMaxLength(node, args); return;
    case 2000: receiptsText(node, args); return;
    case 5000: lastSendProperty(node, args); return;
    default: vn_logWarning(QStringLiteral("RepStrFuncElster: Nicht unterstützte Aktion."));
    }
}
