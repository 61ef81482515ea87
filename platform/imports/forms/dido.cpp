#include "imports/forms/dido.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/text/checkedreader.h"
#include "interview/elsterkennziffern.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace KvoImport {

QString DidoImportInterface::mapErrorCode(int code)
{
    switch (code) {
    case NoError: return QStringLiteral("Kein Fehler.");
    case UnknownInputType: return QStringLiteral("Unbekannte Art der Formular-Testdaten.");
    case NotJson: return QStringLiteral("Die Formular-Testdaten sind kein gültiges JSON (beschädigt oder unvollständig).");
    case NoHeader: return QStringLiteral("Den Formular-Testdaten fehlt der Kopf (\"Kopf\").");
    case NoAssessmentYear: return QStringLiteral("Im Kopf der Formular-Testdaten fehlt das Veranlagungsjahr (\"VZ\").");
    case NoFields: return QStringLiteral("Den Formular-Testdaten fehlen die Felder (\"Felder\").");
    case FieldNotText: return QStringLiteral("Ein Feld der Formular-Testdaten hat keinen Text als Wert.");
    case FieldTwice: return QStringLiteral("Ein Schlüssel steht in einem Objekt der Formular-Testdaten zweimal.");
    default: return QStringLiteral("Unbekannter Fehler %1 beim Lesen der Formular-Testdaten.").arg(code);
    }
}

int Dido::import(const QString& text, int inputType, DidoImportHeader& header, QMap<QString, QString>& fields)
{
    if (inputType != 0)
        return DidoImportInterface::UnknownInputType;
    QJsonParseError parseError;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(text.toUtf8(), kMaxJsonBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return DidoImportInterface::NotJson;
    if (!KvoPlatformApi::CheckedReader::twiceNamedKey(text.toUtf8()).isEmpty())
        return DidoImportInterface::FieldTwice;
    const QJsonValue head = document.object().value(QStringLiteral("Kopf"));
    if (!head.isObject())
        return DidoImportInterface::NoHeader;
    const QJsonObject headObject = head.toObject();
    if (!headObject.value(QStringLiteral("VZ")).isDouble())
        return DidoImportInterface::NoAssessmentYear;
    const QJsonValue body = document.object().value(QStringLiteral("Felder"));
    if (!body.isObject())
        return DidoImportInterface::NoFields;
    QMap<QString, QString> read;
    const QJsonObject bodyObject = body.toObject();
    for (auto it = bodyObject.constBegin(); it != bodyObject.constEnd(); ++it) {
        if (!it.value().isString())
            return DidoImportInterface::FieldNotText;
        read.insert(it.key(), it.value().toString());
    }
    header.m_vz = headObject.value(QStringLiteral("VZ")).toInt();
    header.m_typ = headObject.value(QStringLiteral("Typ")).toInt();
    header.m_errorNr = headObject.value(QStringLiteral("FehlerNr")).toInt();
    header.m_errorMessage = headObject.value(QStringLiteral("FehlerText")).toString();
    fields = read;
    return DidoImportInterface::NoError;
}

int ElsterKennziffernImport::import(const QMap<QString, QString>& fields, bool previousYear, int kind)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer) {
        vn_logError(QStringLiteral("Formular-Testdaten: kein Fall geöffnet"));
        return 1;
    }
    if (previousYear) {
        vn_logError(QStringLiteral("Formular-Testdaten eines anderen Jahres werden nicht übernommen."));
        return 1;
    }
    const QStringList problems = ElsterKennziffernTabelle::instance().store(
        *steuer, fields, ElsterKennziffernTabelle::kTakeoverStatus, kind == 1);
    for (const QString& problem : problems)
        vn_logError(QStringLiteral("Formular-Testdaten: %1").arg(problem));
    if (!problems.isEmpty())
        return 1;
    steuer->UpdateAll();
    return 0;
}

} // namespace KvoImport
