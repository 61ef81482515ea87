#pragma once

#include "core/model/identifikator.h"

#include <QString>

// One page chosen for a printout: the page of the form contents and its
// title as the page tree shows it.
struct DruckSeite
{
    Identifikator id;
    QString title;
};
