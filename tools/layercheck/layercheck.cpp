#include "layercheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace LayerCheck {

namespace {

using Graph = QMap<QString, QSet<QString>>;

struct Include
{
    QString file;
    int line = 0;
    QString spelling;
};

QString clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool holds(const QString& folder, const QString& path)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

// The library whose folder holds the path most specifically; null when none.
const Library* ownerOf(const Layers& layers, const QString& path)
{
    const Library* owner = nullptr;
    for (const Library& library : layers.libraries) {
        if (holds(library.folder, path) && (!owner || library.folder.size() > owner->folder.size()))
            owner = &library;
    }
    return owner;
}

QSet<QString> reachable(const Layers& layers, const QString& from)
{
    QSet<QString> seen;
    QStringList open{from};
    while (!open.isEmpty()) {
        for (const QString& next : layers.links.value(open.takeLast())) {
            if (!seen.contains(next)) {
                seen.insert(next);
                open.append(next);
            }
        }
    }
    return seen;
}

// One circle through each group of nodes that reach one another, each as its
// path of nodes with the first repeated at the end.
QVector<QStringList> circles(const Graph& graph)
{
    QVector<QStringList> found;
    QSet<QString> covered;
    for (auto it = graph.cbegin(); it != graph.cend(); ++it) {
        const QString& start = it.key();
        if (covered.contains(start))
            continue;
        // Depth-first from start back to start.
        QStringList path{start};
        QSet<QString> visited{start};
        std::function<bool(const QString&)> search = [&](const QString& node) {
            QStringList next = graph.value(node).values();
            std::sort(next.begin(), next.end());
            for (const QString& target : next) {
                if (target == start) {
                    path.append(start);
                    return true;
                }
                if (visited.contains(target) || covered.contains(target))
                    continue;
                visited.insert(target);
                path.append(target);
                if (search(target))
                    return true;
                path.removeLast();
            }
            return false;
        };
        if (search(start)) {
            for (const QString& node : path)
                covered.insert(node);
            found.append(path);
        }
    }
    return found;
}

QVector<Include> quotedIncludes(const QString& path, const QString& shownName)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QVector<Include> includes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return includes;
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++number;
        const QRegularExpressionMatch match = include.match(text);
        if (match.hasMatch())
            includes.append({shownName, number, match.captured(1)});
    }
    return includes;
}

bool isSource(const QString& path)
{
    static const QStringList suffixes{QStringLiteral("h"), QStringLiteral("hpp"), QStringLiteral("cpp"),
                                      QStringLiteral("cc")};
    return suffixes.contains(QFileInfo(path).suffix());
}

} // namespace

Layers parseLayers(const QString& text, const QString& origin, QStringList* problems)
{
    Layers layers;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() == QLatin1String("library") && fields.size() == 5) {
            layers.libraries.append({fields.at(1), fields.at(2), clean(fields.at(3)), clean(fields.at(4))});
        } else if (fields.first() == QLatin1String("link") && fields.size() == 3) {
            layers.links[fields.at(1)].insert(fields.at(2));
        } else if (problems) {
            problems->append(QStringLiteral("%1:%2: not a \"library\" or \"link\" record").arg(origin).arg(i + 1));
        }
    }
    return layers;
}

QStringList check(const Layers& layers, const QString& base, int* filesChecked)
{
    QStringList problems;
    const QDir shownFrom(base);
    QStringList roots;
    for (const Library& library : layers.libraries) {
        if (!roots.contains(library.root))
            roots.append(library.root);
    }

    Graph linkGraph;
    for (auto it = layers.links.cbegin(); it != layers.links.cend(); ++it)
        linkGraph[it.key()] = it.value();
    for (const QStringList& circle : circles(linkGraph))
        problems.append(QStringLiteral("layers: the libraries %1 link each other in a circle")
                            .arg(circle.join(QStringLiteral(" -> "))));

    Graph includeGraph;
    QHash<QPair<QString, QString>, Include> witness;
    int files = 0;
    for (const Library& library : layers.libraries) {
        const QSet<QString> linked = reachable(layers, library.name);
        QDirIterator it(library.folder, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths.append(clean(it.next()));
        std::sort(paths.begin(), paths.end());
        for (const QString& path : paths) {
            if (!isSource(path) || ownerOf(layers, path) != &library)
                continue;
            ++files;
            const QString dir = QFileInfo(path).absolutePath();
            for (const Include& include : quotedIncludes(path, shownFrom.relativeFilePath(path))) {
                const QString local = clean(dir + QLatin1Char('/') + include.spelling);
                const Library* owner = nullptr;
                if (QFileInfo(local).isFile()) {
                    owner = ownerOf(layers, local);
                } else {
                    QVector<const Library*> owners;
                    for (const QString& root : roots) {
                        const QString candidate = clean(root + QLatin1Char('/') + include.spelling);
                        const Library* candidateOwner =
                            QFileInfo(candidate).isFile() ? ownerOf(layers, candidate) : nullptr;
                        if (candidateOwner && !owners.contains(candidateOwner))
                            owners.append(candidateOwner);
                    }
                    if (owners.size() > 1) {
                        problems.append(QStringLiteral("%1:%2: \"%3\" names a header of %4 and one of %5")
                                            .arg(include.file)
                                            .arg(include.line)
                                            .arg(include.spelling, owners.at(0)->name, owners.at(1)->name));
                        continue;
                    }
                    owner = owners.value(0);
                }
                if (!owner || owner == &library)
                    continue;
                const QPair<QString, QString> edge(library.name, owner->name);
                includeGraph[library.name].insert(owner->name);
                if (!witness.contains(edge))
                    witness.insert(edge, include);
                if (linked.contains(owner->name))
                    continue;
                QString why;
                if (library.kind == QLatin1String("platform") && owner->kind == QLatin1String("system"))
                    why = QStringLiteral("the platform may include no header of the system's code (%1) but the "
                                         "command events")
                              .arg(owner->name);
                else if (reachable(layers, owner->name).contains(library.name))
                    why = QStringLiteral("%1 lies above %2, which may include only what lies below it")
                              .arg(owner->name, library.name);
                else
                    why = QStringLiteral("%1 does not link %2").arg(library.name, owner->name);
                problems.append(QStringLiteral("%1:%2: %3 includes \"%4\": %5")
                                    .arg(include.file)
                                    .arg(include.line)
                                    .arg(library.name, include.spelling, why));
            }
        }
    }
    for (const QStringList& circle : circles(includeGraph)) {
        for (int i = 0; i + 1 < circle.size(); ++i) {
            const Include include = witness.value({circle.at(i), circle.at(i + 1)});
            problems.append(QStringLiteral("%1:%2: %3 includes \"%4\" of %5, closing the circle %6")
                                .arg(include.file)
                                .arg(include.line)
                                .arg(circle.at(i), include.spelling, circle.at(i + 1),
                                     circle.join(QStringLiteral(" -> "))));
        }
    }
    if (filesChecked)
        *filesChecked = files;
    return problems;
}

} // namespace LayerCheck
