#pragma once

#include "core/case/projektindex.h"
#include "elster/notices/kvoelstersteuerbescheiddata.h"
#include "elster/taxoffice/taxofficeanswer.h"

#include <QDate>

// Takes the local tax office's answers to the request's filings into the
// case of the slot: a notice whose transfer ticket is one of the filings'
// and whose identification number is the owner's (the spouse's for owner 2,
// else the taxpayer's) joins the owner's list of notices, unless the list
// holds it already or, with the query "only new", holds a later one. Answers
// to other filings belong to other cases and are passed over. Widget-free:
// kvoElsterTaxGui::download shows what it found.
struct NoticeFetch
{
    int added = 0;
    // The date of the latest notice added.
    QDate latest;
    // Rejections of the filings, with their reasons.
    QList<TaxOfficeAnswer> rejections;
    // Files refused, with the reason: not readable as an answer, or an
    // answer to one of the filings for another person.
    QList<TaxOfficeAnswer> refused;

    static NoticeFetch run(const TaxOfficeFolder& folder, const kvoElsterSteuerbescheidData& request,
                           ProjektIndex slot = ProjektIndex::activeIndex());
};
