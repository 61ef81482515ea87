/*
 * Tells which edition runs: from the variant number of the start parameters, read anew at each
 * query, or for the cash book from the edition code known to vnOptionsGlobal.
 */
#include "core/params/programvariant.h"

#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"

int program_is()
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    return parameters ? parameters->getProgramVariant() : 0;
}

bool programIsFahrtenbuch()
{
    return program_is() == 1;
}

bool programIsKorvennaSteuer()
{
    return program_is() == 4;
}

bool programIsEur()
{
    return program_is() == 6 || program_is() == 18;
}

bool programIsKasse()
{
    return vnOptionsGlobal::isProg(QStringLiteral("HQ_KASSE*"));
}
