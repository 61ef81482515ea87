#include "accounts/konten/eurstartassi.h"

#include "kvoservices/notavailable/notavailable.h"

#include <QDir>

namespace {

EurStartAssistant& installed()
{
    static EurStartAssistant assistant;
    return assistant;
}

} // namespace

int vn_eurStartAssi(int kind, const QString& path, QWidget* parent)
{
    if (installed())
        return installed()(kind, path, parent);
    const KvoServices::MessageText sentence
        = path.isEmpty()
              ? KvoServices::MessageText(QStringLiteral("Der Übernahme-Assistent der Einnahmenüberschussrechnung folgt "
                                                        "in einer späteren Programmversion."))
              : KvoServices::MessageText(QStringLiteral("Die Daten der Datei \"%1\" können erst mit dem "
                                                        "Übernahme-Assistenten der Einnahmenüberschussrechnung "
                                                        "übernommen werden, der in einer späteren Programmversion "
                                                        "folgt."))
                    .arg(QDir::toNativeSeparators(path));
    KvoServices::vn_notAvailable(QStringLiteral("vn_eurStartAssi"), parent, sentence);
    return kEurStartAssiDidNotRun;
}

void vn_setEurStartAssi(EurStartAssistant assistant)
{
    installed() = std::move(assistant);
}
