#include "services/bescheidpruefung/steps/kvobescheideinspruchdialog.h"

#include "kvoservices/notavailable/notavailable.h"

#include <QWidget>

int kvoBescheidEinspruchDialog::exec()
{
    KvoServices::vn_notAvailable(QStringLiteral("kvoBescheidEinspruchDialog"), m_parent,
                                 KvoServices::MessageText(QStringLiteral(
                                     "Das Vormerken für einen Einspruch und das Bearbeiten des Einspruchstextes "
                                     "folgen in einer späteren Ausbaustufe.")));
    return 0;
}
