#pragma once

#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "core/model/datenbase.h"

#include <QString>

struct DatenBase::Entry
{
    QString path;   // full data path of the value, from this record
    DatenTyp value;
};
