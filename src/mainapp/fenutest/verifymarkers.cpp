/*
 * Finds the verify markers in a sub-mode text, runs each one's expression in the script engine and
 * logs the outcome, a true one at the level the marker names. compareWithVerifyRegex takes the
 * texts from extractVerifyMarkers one by one and has parseMarker split each into expression, level
 * and code before running it.
 */
#include "mainapp/fenutest/verifymarkers.h"

#include "base/log/vnlog.h"
#include "core/script/vnexecute.h"

#include <QRegularExpression>

namespace {

struct Marker
{
    QString expression;
    QString level;
    int code = 0;
};

// For example, "a __GT__ 0 as warning 7" gives the expression "a > 0", level "warning" and code 7.
Marker parseMarker(const QString& text)
{
    const QString separator = QStringLiteral(" as ");
    Marker marker;
    int at = text.indexOf(separator);
    // Covers an "as" with nothing after it: the three characters are cut off and the level is
    // "error".
    const bool endsWithAs = at < 0 && text.endsWith(QStringLiteral(" as"));
    if (endsWithAs)
        at = text.size() - 3;
    marker.expression = at < 0 ? text : text.left(at);
    marker.expression.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    marker.expression.replace(QStringLiteral("__GT__"), QStringLiteral(">"));
    const QString rest = at < 0 || endsWithAs ? QString() : text.mid(at + separator.size());
    if (rest.isEmpty()) {
        marker.level = QStringLiteral("error");
        return marker;
    }
    const int blank = rest.indexOf(QLatin1Char(' '));
    marker.level = blank < 0 ? rest : rest.left(blank);
    if (blank >= 0)
        marker.code = rest.mid(blank + 1).toInt();
    return marker;
}

} // namespace

QStringList extractVerifyMarkers(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\.?(verify)\\=(.*?);(\\.|$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList markers;
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(text, from);
        if (!match.hasMatch())
            break;
        if (match.captured(1) == QLatin1String("verify"))
            markers.append(match.captured(2));
        // Goes on inside the match, not behind it: 5 characters pass the start of this marker but
        // not its expression, so in "verify=x.verify=y;" both "x.verify=y" and "y" are found.
        from = match.capturedStart() + 5;
    }
    return markers;
}

void compareWithVerifyRegex(const QString& subMode)
{
    for (const QString& text : extractVerifyMarkers(subMode)) {
        const Marker marker = parseMarker(text);
        const QString code = QStringLiteral(" [Code %1]").arg(marker.code);
        if (vn_execute(marker.expression) == 0) {
            vn_logInfo(QStringLiteral("FALSE <- ") + marker.expression + code);
            continue;
        }
        const QString line = QStringLiteral("TRUE <- ") + marker.expression + code;
        if (marker.level == QLatin1String("error"))
            vn_logError(line);
        else if (marker.level == QLatin1String("warning"))
            vn_logWarning(line);
        else if (marker.level == QLatin1String("info"))
            vn_logInfo(line);
        else
            vn_logFatalError(line);
    }
}
