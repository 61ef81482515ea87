#include "mainapp/spousecommands.h"

#include "core/case/projektindex.h"
#include "gui/message/vnmessagebox.h"
#include "interview/personenlist.h"

bool refuseWithoutSpouse(QWidget* parent)
{
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    if (persons && persons->DarfDatenDesEhegattenEintragen())
        return false;
    kvoMessageHinweis(parent,
                      KvoServices::MessageText(QStringLiteral("In diesem Fall gibt es keinen Ehegatten oder "
                                                              "Lebenspartner. Seine Angaben sind erst möglich, wenn "
                                                              "die persönlichen Angaben einen Ehegatten oder "
                                                              "Lebenspartner nennen.")),
                      false, QStringLiteral("Hinweis"));
    return true;
}
