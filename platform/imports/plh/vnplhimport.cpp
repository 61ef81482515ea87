#include "imports/plh/vnplhimport.h"

#include "base/log/vnlog.h"
#include "core/errors/vnerrorexception.h"
#include "core/ini/fenuini.h"

namespace {

vnPlhImport*& installed()
{
    static vnPlhImport* connector = nullptr;
    return connector;
}

} // namespace

vnPlhImport* vnPlhImport::instance()
{
    static vnPlhImport unconnected;
    return installed() ? installed() : &unconnected;
}

void vnPlhImport::setInstance(vnPlhImport* connector)
{
    installed() = connector;
}

void vnPlhImport::bind()
{
    // Nothing to bind to: the program runs unconnected, as in every other
    // edition, and says so when an action needs the association's program.
    vn_logInfo(QStringLiteral("Kein PLH-Connector installiert; das Programm arbeitet ohne Verbindung zur Plattform."));
}

int vnPlhImport::getAction(PROGRAM_MODE) const
{
    return 0;
}

int vnPlhImport::getActionChoose(PROGRAM_MODE)
{
    return 0;
}

void vnPlhImport::UpdatePersData(int, int)
{
    throw vnErrorException(0, QStringLiteral("Kein PLH-Connector verbunden."));
}

void vnPlhImport::steuerdatenGeschlossen(const QString&, int)
{
    throw vnErrorException(0, QStringLiteral("Kein PLH-Connector verbunden."));
}

QString vnPlhImport::getMandantInfo(int) const
{
    return QString();
}

QString vnPlhImport::getFilename(bool, bool, int)
{
    throw vnPlhError(0, QStringLiteral("Kein PLH-Connector verbunden."));
}

QString vnPlhImport::getPrgPath(bool forSave, bool forLoad) const
{
    const FenuIni settings(QStringLiteral("PLH"));
    if (forSave)
        return settings.getString(QStringLiteral("Ausgabeverzeichnis"));
    return forLoad ? settings.getString(QStringLiteral("Eingabeverzeichnis")) : QString();
}
