#include "services/message/messageliteral.h"

namespace KvoServices {

QString messageLiteral(const QString& value)
{
    return value.toHtmlEscaped().replace(QLatin1Char('$'), QLatin1String("&#36;"));
}

} // namespace KvoServices
