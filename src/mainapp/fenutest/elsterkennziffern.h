#pragma once

#include <QString>

// The "ELSTERKennziffern" family of the regression run: the computation of
// the open case filled the old way (option "Private"/"UseEDC" false) is
// written as the reference of a copy of the case in the work folder
// "ELSTERKennziffern" beside it, then filled through the case's ELSTER data
// container ("UseEDC" true: the values of the ELSTER identifiers go through
// the container back into the case) and compared with it; a value the
// container loses or changes shows as a difference. Afterwards "UseEDC" is false and the copy is gone, whatever failed.
class ElsterKennziffernCompare
{
public:
    explicit ElsterKennziffernCompare(const QString& subMode) : m_subMode(subMode) {}
    void run(const QString& casePath);

private:
    QString m_subMode;
};
