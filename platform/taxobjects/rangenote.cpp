#include "taxobjects/rangenote.h"

#include "core/data/eurotype.h"
#include "interview/fieldcheck.h"
#include "taxcalc/assessment/assessmentresult.h"

#include <QStringList>

QString computationRangeNote(const TaxCalc::AssessmentResult& result)
{
    if (result.capped.isEmpty())
        return QString();
    const auto euro = [](qint64 cents) {
        return EuroType::fromCents(cents).getText(2, EuroType::Grouped | EuroType::CurrencySign);
    };
    QStringList sums;
    for (const TaxCalc::CappedAmount& amount : result.capped) {
        if (!sums.contains(euro(amount.value)))
            sums.append(euro(amount.value));
    }
    return QStringLiteral("Beträge des Falls ergeben zusammen %1, mehr als die Steuerberechnung rechnen kann; sie hat "
                          "dafür mit höchstens %2 gerechnet, ihr Ergebnis ist daher nicht genau.")
        .arg(sums.join(QStringLiteral(" und ")), euro(FieldCheck::maxAmountCents()));
}
