#pragma once

#include "core/print/zprintstring.h"

#include <QMap>
#include <QString>

// An attachment of a printout: a page the program writes as a print text
// (zPrintString) rather than from a form, with its owner (1 taxpayer, 2
// spouse, 3 both) and titles by kind (0 the tree's, 1 the printed one). The
// form preview shows, prints and saves it (vnFormularPreview::showAnlage).
// The print data, page and further numbers of the constructor are not read.
class Anlage
{
public:
    explicit Anlage(const void* printData = nullptr, int = 0, const void* page = nullptr, int = 0) { Q_UNUSED(printData) Q_UNUSED(page) }

    void setBesitzer(int owner) { m_besitzer = owner; }
    int besitzer() const { return m_besitzer; }
    void setTitel(const QString& title, int kind) { m_titles.insert(kind, title); }
    // The title of the kind, else the other one.
    QString titel(int kind) const { return m_titles.value(kind, m_titles.value(kind == 0 ? 1 : 0)); }
    void setString(const zPrintString& text) { m_text = text; }
    const zPrintString& printString() const { return m_text; }

private:
    int m_besitzer = 3;
    QMap<int, QString> m_titles;
    zPrintString m_text;
};
