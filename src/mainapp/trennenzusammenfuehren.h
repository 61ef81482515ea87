#pragma once

#include <QDate>
#include <QString>

// The choice of the split-and-merge dialog: the kind (Art_Trennen_-
// Zusammenfuehren: 2 a marriage, 3 data of another case), whether the
// partner file is a case of the last year (1 "Ja", 0 "Nein"), the partner
// file and the marriage date (invalid when none is given).
struct TrennenZusammenfuehren_
{
    int kind = 2;
    int previousYear = 0;
    QString path;
    QDate marriageDate;

    void reset() { *this = TrennenZusammenfuehren_(); }
};
