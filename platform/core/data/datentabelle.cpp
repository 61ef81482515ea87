#include "core/data/datentabelle.h"

DatenTabelle::Werte DatenTabelle::lesen(qint64) const
{
    return {};
}

FeldFehler DatenTabelle::speichern(qint64&, const Werte&)
{
    return {{QStringLiteral("positionen"), QStringLiteral("Diese Liste wird nicht bearbeitet.")}};
}

DatenTabelle::Werte DatenTabelle::folgewerte(const QString&, const Werte&) const
{
    return {};
}

QString DatenTabelle::loeschen(qint64)
{
    return QStringLiteral("Aus dieser Liste wird nichts gelöscht.");
}

QString DatenTabelle::html() const
{
    QString page = QStringLiteral("<h2>%1</h2>").arg(titel().toHtmlEscaped());
    for (const Auswahl& choice : filter()) {
        if (choice.wert == m_filter)
            page += QStringLiteral("<p>%1</p>").arg(choice.text.toHtmlEscaped());
    }
    page += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" border=\"1\"><tr>");
    const QVector<Spalte> columns = spalten();
    for (const Spalte& column : columns)
        page += QStringLiteral("<th>%1</th>").arg(column.titel.toHtmlEscaped());
    page += QStringLiteral("</tr>");
    for (const Zeile& row : zeilen()) {
        page += QStringLiteral("<tr>");
        for (int i = 0; i < row.werte.size() && i < columns.size(); ++i) {
            const QString cell = row.werte.at(i).toHtmlEscaped();
            const QString shown = row.hervorheben ? QStringLiteral("<b>%1</b>").arg(cell) : cell;
            page += columns.at(i).zahl ? QStringLiteral("<td align=\"right\">%1</td>").arg(shown)
                                       : QStringLiteral("<td>%1</td>").arg(shown);
        }
        page += QStringLiteral("</tr>");
    }
    return page + QStringLiteral("</table>");
}
