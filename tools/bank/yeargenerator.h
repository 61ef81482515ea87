#pragma once

#include "banking/bankstatement.h"

#include <QVector>

// A year of made-up bookings for a demo account: twelve monthly statements
// with salary, rent, shopping and the payments a tax return cares about
// (insurances, donations, child care, craftsmen, pharmacy, tax payments),
// and one reversal. The same seed gives the same year.
class YearGenerator
{
public:
    enum class Profile {
        Salary,  // a salary account
        Savings, // a second account: interest, tax payments, house costs
    };

    static QVector<BankStatement> generate(const QString& accountIban, int year, Profile profile, quint32 seed);
    // The balance before the first statement.
    static EuroType openingBalance(Profile profile);
};
