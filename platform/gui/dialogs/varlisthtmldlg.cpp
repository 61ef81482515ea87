#include "gui/dialogs/varlisthtmldlg.h"

#include "core/data/datentyp.h"
#include "core/model/varlist.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace VarlistTreeWidget {

VarlistTreeWidgetRoot::VarlistTreeWidgetRoot(const Varlist& list, const QString& name, bool valuesOnly)
    : VarlistTreeWidgetRoot(name, valuesOnly)
{
    list.forEachVariable(
        [this](const QString& path, const DatenTyp& value, unsigned long) {
            if (!m_valuesOnly || value.isNotEmptyValue())
                m_entries.append(Entry{path, value.getTyp(), value.toQString()});
            return true;
        },
        true);
}

void VarlistTreeWidgetRoot::add(const QString& name, char type, const QString& value)
{
    if (!m_valuesOnly || !value.isEmpty())
        m_entries.append(Entry{name, type, value});
}

} // namespace VarlistTreeWidget

VarlistHtmlDlg::VarlistHtmlDlg(const QList<Root>& roots, QWidget* parent, bool)
    : QDialog(parent), m_roots(roots), m_view(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("VarlistHtmlDlg"));
    setWindowTitle(QStringLiteral("Variablenliste"));
    m_view->setOpenLinks(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    resize(900, 700);
    build();
}

void VarlistHtmlDlg::build()
{
    m_view->setHtml(html(m_roots));
}

QString VarlistHtmlDlg::html(const QList<Root>& roots)
{
    QString html = QStringLiteral("<html><body>");
    for (const Root& root : roots) {
        html += QStringLiteral("<h3>%1</h3>").arg(root.name().toHtmlEscaped());
        if (root.entries().isEmpty()) {
            html += QStringLiteral("<p>Keine Variablen.</p>");
            continue;
        }
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                               "<tr><th>Name</th><th>Typ</th><th>Wert</th></tr>");
        for (const Root::Entry& entry : root.entries()) {
            QString value = entry.value.toHtmlEscaped();
            value.replace(QLatin1Char('\n'), QLatin1String("<br>"));
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                        .arg(entry.name.toHtmlEscaped(), typeName(entry.type), value);
        }
        html += QStringLiteral("</table>");
    }
    return html + QStringLiteral("</body></html>");
}

QString VarlistHtmlDlg::typeName(char type)
{
    switch (type) {
    case DatenTyp::Int: return QStringLiteral("Zahl");
    case DatenTyp::Unsigned: return QStringLiteral("Zahl ohne Vorzeichen");
    case DatenTyp::Bool: return QStringLiteral("Ja/Nein");
    case DatenTyp::Amount: return QStringLiteral("Betrag");
    case DatenTyp::Double: return QStringLiteral("Dezimalzahl");
    case DatenTyp::Text: return QStringLiteral("Text");
    case DatenTyp::LongText: return QStringLiteral("Langtext");
    case DatenTyp::Date: return QStringLiteral("Datum");
    case DatenTyp::Table: return QStringLiteral("Tabelle");
    default: return QStringLiteral("Gruppe");
    }
}
