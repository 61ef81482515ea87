#include "interview/formularseiten.h"

#include "base/log/vnlog.h"
#include "interview/formcatalog.h"

#include <QFile>
#include <QSet>

namespace {

bool isProgramPage(const QString& source)
{
    static const QStringList pages{QStringLiteral("overview:1"),         QStringLiteral("overview:2"),
                                   QStringLiteral("overview:3"),         QStringLiteral("checklist"),
                                   QStringLiteral("bescheid:vergleich"), QStringLiteral("bescheid:kommentare"),
                                   QStringLiteral("notizen"),            QStringLiteral("fahrtenbuch")};
    return pages.contains(source);
}

} // namespace

const FormularSeitenTabelle& FormularSeitenTabelle::instance()
{
    static const FormularSeitenTabelle table = [] {
        QFile file(QStringLiteral(":/print/formularseiten.tsv"));
        QStringList errors;
        FormularSeitenTabelle read;
        if (file.open(QIODevice::ReadOnly))
            read = FormularSeitenTabelle::read(file.readAll(), FormCatalog::instance(), &errors);
        else
            errors.append(QStringLiteral("0: Tabelle fehlt in den Ressourcen"));
        for (const QString& error : errors)
            vn_logError(QStringLiteral("formularseiten.tsv:%1").arg(error));
        return read;
    }();
    return table;
}

FormularSeitenTabelle FormularSeitenTabelle::read(const QByteArray& text, const FormCatalog& catalog,
                                                  QStringList* errors)
{
    FormularSeitenTabelle table;
    QSet<int> numbers;
    const int errorsBefore = errors->size();
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& problem) { errors->append(QStringLiteral("%1: %2").arg(i + 1).arg(problem)); };
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        if (fields.size() != 6) {
            fail(QStringLiteral("sechs Felder erwartet"));
            continue;
        }
        Row row;
        bool ok = false;
        row.line = i + 1;
        row.number = fields.at(0).toInt(&ok);
        if (!ok || row.number < 1 || row.number > 65535) {
            fail(QStringLiteral("Seitennummer \"%1\" ungültig").arg(fields.at(0)));
            continue;
        }
        if (numbers.contains(row.number)) {
            fail(QStringLiteral("Seitennummer %1 doppelt").arg(row.number));
            continue;
        }
        row.kind = fields.at(1).toInt(&ok);
        if (!ok || row.kind < Computation || row.kind > ReturnForm) {
            fail(QStringLiteral("Art \"%1\" ungültig").arg(fields.at(1)));
            continue;
        }
        row.source = fields.at(2).trimmed();
        if (row.isForm() ? !catalog.form(row.source) : !isProgramPage(row.source)) {
            fail(QStringLiteral("Quelle \"%1\" ist kein Formular des Katalogs").arg(row.source));
            continue;
        }
        const QString annex = fields.at(3).trimmed();
        if (annex != QLatin1String("-")) {
            row.annexModes = annex.toULong(&ok, 0);
            if (!ok || row.annexModes == 0) {
                fail(QStringLiteral("Modusmaske \"%1\" ungültig").arg(annex));
                continue;
            }
        }
        const QString officialForm = fields.at(4).trimmed();
        row.officialForm = officialForm == QLatin1String("-") ? QString() : officialForm;
        const QString title = fields.at(5).trimmed();
        row.title = title == QLatin1String("-") ? QString() : title;
        if (row.title.isEmpty() && !row.isForm()) {
            fail(QStringLiteral("Titel fehlt"));
            continue;
        }
        numbers.insert(row.number);
        table.m_rows.append(row);
    }
    if (errors->size() != errorsBefore)
        table.m_rows.clear();
    return table;
}

const FormularSeitenTabelle::Row* FormularSeitenTabelle::row(int number) const
{
    for (const Row& row : m_rows) {
        if (row.number == number)
            return &row;
    }
    return nullptr;
}
