/*
 * Parses the text table into blocks keyed by a normalised dialog path and looks blocks up by the
 * same key. instance() reads the resource once and logs the problems that read() collects; read()
 * itself depends on no file and goes on after a bad line. Because storing and finding both go
 * through key(), a change to the normalisation affects both sides at once.
 */
#include "gui/help/helppagetexts.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QRegularExpression>

namespace KVO {

const HelpPageTexts& HelpPageTexts::instance()
{
    static const HelpPageTexts table = [] {
        QFile file(QStringLiteral(":/help/seitentexte.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Hilfe: die Seitentexte fehlen"));
            // An empty table makes find() return null for every path, so pages are still built,
            // just without these texts.
            return HelpPageTexts();
        }
        QStringList errors;
        HelpPageTexts read = HelpPageTexts::read(file.readAll(), &errors);
        // An error such as "12: ..." is logged as "seitentexte.txt:12: ...".
        for (const QString& error : errors)
            vn_logError(QStringLiteral("Hilfe: seitentexte.txt:%1").arg(error));
        return read;
    }();
    return table;
}

HelpPageTexts HelpPageTexts::read(const QByteArray& text, QStringList* errors)
{
    HelpPageTexts table;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    HelpPageText* block = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of Windows line ends.
        const QString line = lines.at(i).trimmed();
        const QString where = QString::number(i + 1) + QStringLiteral(": ");
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString path = line.mid(1, line.size() - 2).trimmed();
            if (path.isEmpty() || table.m_texts.contains(key(path))) {
                errors->append(where + QStringLiteral("Block \"%1\" leer oder doppelt").arg(path));
                // With no current block, the statements under a rejected heading are reported too
                // instead of landing in the block before it. The first block of a path is kept.
                block = nullptr;
                continue;
            }
            table.m_paths.append(path);
            // The pointer goes into the hash and is used only until the next heading, the one
            // place that inserts.
            block = &table.m_texts[key(path)];
            continue;
        }
        // Splits at the first colon, so a value may contain more of them.
        const int colon = line.indexOf(QLatin1Char(':'));
        const QString name = line.left(colon);
        const QString value = line.mid(colon + 1).trimmed();
        QString* target = nullptr;
        if (block && name == QLatin1String("Einleitung"))
            target = &block->introduction;
        else if (block && name == QLatin1String("Vordruck"))
            target = &block->officialForm;
        else if (block && name == QLatin1String("Recht"))
            target = &block->law;
        // The colon test is needed on its own: for a bare "Recht", left(-1) returns the whole
        // line, which would match the name and serve as its value. A repeated statement is refused
        // and the first value stays.
        if (!target || colon < 0 || value.isEmpty() || !target->isEmpty()) {
            errors->append(where + QStringLiteral("keine Angabe eines Blocks: %1").arg(line.left(40)));
            continue;
        }
        *target = value;
    }
    return table;
}

const HelpPageText* HelpPageTexts::find(const QString& dlgPath) const
{
    const auto found = m_texts.constFind(key(dlgPath));
    // The pointer belongs to the table and must not outlive it.
    return found == m_texts.constEnd() ? nullptr : &found.value();
}

QString HelpPageTexts::key(const QString& dlgPath)
{
    static const QRegularExpression entry(QStringLiteral("\\{\\d+\\}"));
    // "KI0001{2}" and "KI0001{n}" both become "KI0001{N}". The person stays in the key, so "AA[M]"
    // and "AA[F]" are different blocks.
    return QString(dlgPath).replace(entry, QStringLiteral("{n}")).toUpper();
}

} // namespace KVO
