#include "elster/retrieval/vasteinrichtung.h"

#include "kvoservices/notavailable/notavailable.h"

int VastEinrichtung::exec(QWidget* parent, bool)
{
    KvoServices::vn_notAvailable(QStringLiteral("VastEinrichtung"), parent);
    return 0;
}

int kvoAstEinrichtungDialog::exec(QWidget* parent, bool)
{
    KvoServices::vn_notAvailable(QStringLiteral("kvoAstEinrichtungDialog"), parent);
    return 0;
}
