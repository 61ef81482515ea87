#include "logbook/fabudb.h"

FabuDB::FabuDB()
    : CaseWorkingCopy(CaseFileFormat::logbookTables(),
                      {QStringLiteral("CREATE INDEX fabuFahrtenAbfahrt ON fabuFahrten(DatumAbfahrt)")},
                      QStringLiteral("fahrtenbuch"))
{
}
