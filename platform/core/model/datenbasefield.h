#pragma once

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"

#include <QString>

// A named value of a record; only the record's own sources see it.
struct DatenBase::Field
{
    QString name;
    DatenTyp value;
    quint32 status = 0;  // ValueStatus bits
};
