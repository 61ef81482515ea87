#pragma once

#include "definitionfolder.h"

#include <QDomDocument>
#include <QFile>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

// Helpers of the tax meter's tests: fixture definitions and a look at the
// page XML.
namespace TachoTest {

using DefinitionFolder = FenuTest::DefinitionFolder;

// A document "tachodata" with these blocks.
inline QByteArray definition(const QByteArray& blocks)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tachodata>" + blocks + "</tachodata>\n";
}

// The labels, hairlines and separators of a page in the order written, as
// "<name>@<row>,<column>[+<span>]=<text>" (text for labels only).
inline QStringList pageElements(const QString& xml)
{
    QDomDocument dom;
    dom.setContent(xml);
    QStringList shown;
    const QDomElement elements = dom.documentElement().firstChildElement(QStringLiteral("elements"));
    for (QDomElement e = elements.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QString entry = QStringLiteral("%1@%2,%3").arg(e.attribute(QStringLiteral("name")), e.attribute(QStringLiteral("row")),
                                                       e.attribute(QStringLiteral("column")));
        if (e.hasAttribute(QStringLiteral("columnspan")))
            entry += QLatin1Char('+') + e.attribute(QStringLiteral("columnspan"));
        if (e.tagName() == QLatin1String("label"))
            entry += QLatin1Char('=') + e.firstChildElement(QStringLiteral("text")).text();
        shown.append(entry);
    }
    return shown;
}

// The text of the label of that name; a null text when there is none.
inline QString labelText(const QString& xml, const QString& name)
{
    for (const QString& entry : pageElements(xml)) {
        if (entry.startsWith(name + QLatin1Char('@')))
            return entry.section(QLatin1Char('='), 1);
    }
    return QString();
}

// A document as a canonical text: elements with their attributes sorted,
// text and CDATA trimmed, whitespace between elements dropped.
inline void canonical(const QDomNode& node, QString* out)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement()) {
            const QDomElement e = child.toElement();
            QStringList attributes;
            const QDomNamedNodeMap map = e.attributes();
            for (int i = 0; i < map.count(); ++i)
                attributes.append(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
            attributes.sort();
            *out += QLatin1Char('<') + e.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
            canonical(e, out);
            *out += QStringLiteral("</") + e.tagName() + QLatin1Char('>');
        } else if (child.isText() || child.isCDATASection()) {
            *out += child.nodeValue().trimmed();
        }
    }
}

inline QString canonical(const QString& xml)
{
    QDomDocument dom;
    if (!dom.setContent(xml))
        return QStringLiteral("<kein XML>");
    QString out;
    canonical(dom, &out);
    return out;
}

} // namespace TachoTest
