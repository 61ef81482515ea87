/*
 * Takes the text commands of the online storage apart and answers small questions about the
 * pieces. parse cuts a text at its dots by means of split, reads mode and command name, and uses
 * split again for the arguments. recentArgument then works on the fourth part that parse
 * lower-cased. No state is kept between calls.
 */
#include "mainapp/cloudcommandrules.h"

#include "base/log/vnlog.h"
#include "core/project/modefacts.h"

#include <QRegularExpression>
#include <QUrl>

namespace CloudCommandRules {

namespace {

const char* const kSource = "mainapp/cloudcommandrules";

} // namespace

// A separator as the final character takes the first branch, so "a," gives just "a", while "a,,b"
// gives "a", "" and "b". The quote state changes after the separator test.
QStringList split(const QString& text, QChar separator)
{
    QStringList pieces;
    bool quoted = false;
    int start = 0;
    const int last = text.size() - 1;
    for (int i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c == separator && !quoted) {
            pieces.append(text.mid(start, i - start));
            start = i + 1;
        } else if (i == last) {
            pieces.append(text.mid(start));
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quoted = !quoted;
    }
    if (quoted)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("!quotStarted Abschliessende Anfuehrungsstriche vergessen?"));
    return pieces;
}

// Example: "backstage.tolmcloud.modi(128).openlastproject(xmlnodeindex:3)" gives four parts, mode
// 128, the name "openlastproject" and one argument "xmlnodeindex:3". With other than three or four
// parts just partCount is set.
Command parse(const QString& text)
{
    Command command;
    const QStringList parts = split(text, QLatin1Char('.'));
    command.partCount = parts.size();
    if (parts.size() != 3 && parts.size() != 4)
        return command;
    QString name = parts.last().toLower();
    if (parts.size() == 4) {
        command.fourthPart = name;
        static const QRegularExpression modePattern(QStringLiteral("^modi\\((\\d+)\\)$"));
        const QRegularExpressionMatch match = modePattern.match(parts.at(2).toLower());
        if (match.hasMatch())
            command.mode = PROGRAM_MODE(match.captured(1).toUInt());
    }
    // At least one character must stand between the parentheses; "name()" keeps them as part of
    // the name and has no arguments.
    static const QRegularExpression argumentsPattern(QStringLiteral("\\([^\\)]+\\)"));
    if (argumentsPattern.match(name).hasMatch()) {
        const int open = name.indexOf(QLatin1Char('('));
        const int close = name.lastIndexOf(QLatin1Char(')'));
        command.arguments = split(name.mid(open + 1, close - open - 1), QLatin1Char(','));
        name = name.left(open);
    }
    command.name = name;
    return command;
}

PROGRAM_MODE modeOfTaxKind(const QString& taxKind, PROGRAM_MODE commandMode)
{
    if (taxKind.isEmpty())
        return PROGRAM_MODE::EST;
    const ModeFacts* row = ModeFactsTable::ofCloudTaxKind(taxKind);
    return row ? row->mode : commandMode;
}

// Expects lower-cased text, as the patterns know no capitals. Digits without the prefix count as a
// hash, and an index too large for unsigned leaves ok false.
RecentArgument recentArgument(const QString& fourthPart)
{
    RecentArgument argument;
    static const QRegularExpression indexPattern(QStringLiteral("^openlastproject\\(xmlnodeindex\\:(\\d+)\\)$"));
    static const QRegularExpression hashPattern(QStringLiteral("^openlastproject\\(([a-f0-9]+)\\)$"));
    if (const QRegularExpressionMatch match = indexPattern.match(fourthPart); match.hasMatch()) {
        argument.isIndex = true;
        argument.index = match.captured(1).toUInt(&argument.ok);
    } else if (const QRegularExpressionMatch hash = hashPattern.match(fourthPart); hash.hasMatch()) {
        argument.hash = hash.captured(1);
        argument.ok = true;
    }
    return argument;
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace CloudCommandRules
