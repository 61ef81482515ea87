#include "elster/checks/elstererrorzeile.h"

#include "elster/api/elstererror.h"

ElsterErrorZeile ElsterErrorZeile::fromInternalError(int number, const ElsterErrorSourceInfo&)
{
    ElsterErrorZeile line;
    line.m_number = number;
    if (number == kAbgabeNichtMoeglich) {
        line.m_title = QStringLiteral("Abgabe per ELSTER nicht möglich");
        line.m_text = QStringLiteral("<p>Diese Erklärung kann nicht per ELSTER an das Finanzamt übermittelt werden.</p>"
                                     "<p>Bitte drucken Sie die Erklärung aus, unterschreiben Sie sie und reichen Sie "
                                     "sie auf Papier bei Ihrem Finanzamt ein.</p>");
    } else {
        line.m_title = QStringLiteral("ELSTER-Fehler");
        line.m_text = QStringLiteral("<p>Bei der Abgabe per ELSTER ist der Fehler %1 aufgetreten.</p>").arg(number);
    }
    return line;
}

ElsterErrorZeile ElsterErrorZeile::fromError(const ElsterAPI::Error& error, const ElsterErrorSourceInfo&)
{
    ElsterErrorZeile line;
    if (error.isEmpty())
        return line;
    line.m_number = error.getCode();
    line.m_title = QStringLiteral("ELSTER-Steuerbescheid");
    if (!error.getText().isEmpty())
        line.m_text = QStringLiteral("<p>%1</p>").arg(error.getText().toHtmlEscaped());
    return line;
}

ElsterErrorZeile ElsterErrorZeile::fromText(const QString& html, const QStringList& literals, int besitzer, int recordType)
{
    ElsterErrorZeile line;
    line.m_title = QStringLiteral("ELSTER");
    line.m_text = html;
    line.m_literals = literals;
    line.m_besitzer = besitzer;
    line.m_recordType = recordType;
    return line;
}
