#pragma once

#include "steuer/qlhwebportal/qlhwebportalbmg.h"

#include "core/print/zprintstring.h"

#include <QDate>

class vnFormularPreview;
struct HortelPersonInfo;

// The printout of the membership-fee basis: one page with the member, the
// lines that went into the basis and their sum, shown in the form preview.
class KVO_QlhWebPortalBmgDruck
{
public:
    // "Bemessungsgrundlage für 2018": the fee year, whatever today's date.
    static QString title();

    // The print text of the lines and their total for the member, dated.
    static zPrintString build(const QList<KVO_QlhWebPortalBmgZeile>& lines, const EuroType& total,
                              const HortelPersonInfo& member, const QDate& date);

    // Computes the basis of the active case and shows its printout in a
    // preview of its own, which stays open; a case without any counted
    // amount gets a notice instead (null).
    static vnFormularPreview* show();
};
