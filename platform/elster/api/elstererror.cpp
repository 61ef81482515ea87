#include "elster/api/elstererror.h"

namespace ElsterAPI {

ErrorInfo ErrorHelper::getInfo(const Error& error)
{
    if (error.isEmpty())
        return ErrorInfo();
    if (!error.getText().isEmpty())
        return ErrorInfo(error.getText());
    return ErrorInfo(QStringLiteral("Bei der Verarbeitung der ELSTER-Daten ist ein Fehler aufgetreten (Fehler %1).")
                         .arg(error.getCode()));
}

} // namespace ElsterAPI
