#pragma once

#include <QString>

// Logs, once per operation, that a function of a part of the program that is
// not built yet was asked for; the caller then answers "did not happen" and
// changes nothing.
void vn_notAvailable(const QString& operation);
