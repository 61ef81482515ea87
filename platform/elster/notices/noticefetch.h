#pragma once

#include "core/case/projektindex.h"
#include "elster/notices/kvoelstersteuerbescheiddata.h"
#include "elster/taxoffice/taxofficeanswer.h"

#include <QDate>

// Takes the local tax office's answers to the request's filings into the
// case of the slot: a notice whose transfer ticket is one of the filings'
// whose identification number is the owner's (the spouse's for owner 2,
// else the taxpayer's) and whose tax number is the one filed under joins the owner's list of notices, unless the list
// holds it already or, with the query "only new", holds a later one. Answers
// to other filings belong to other cases and are passed over. The inbox is
// read one file at a time and only the answers to the filings are kept, at
// most kMaxAnswers of at most kMaxAnswerBytes together; beyond them, or when
// the reading is cancelled, nothing is taken. Widget-free:
// kvoElsterTaxGui::download shows what it found.
struct NoticeFetch
{
    static constexpr int kMaxAnswers = 100;
    static constexpr qint64 kMaxAnswerBytes = 32 << 20;
    // Runs the reading of the inbox, e.g. on a worker behind a progress
    // window (runInBackground); the reading stops when progress says so.
    using Runner = std::function<void(const std::function<void(const BackgroundProgress&)>& read)>;

    int added = 0;
    // The date of the latest notice added.
    QDate latest;
    // Rejections of the filings, with their reasons.
    QList<TaxOfficeAnswer> rejections;
    // Files refused, with the reason: not readable as an answer, or an
    // answer to one of the filings for another person or tax number.
    QList<TaxOfficeAnswer> refused;
    // The user cancelled the reading.
    bool cancelled = false;
    // The answers to the filings are beyond kMaxAnswers or kMaxAnswerBytes.
    bool tooMany = false;

    // The reading runs in place unless a runner is given.
    static NoticeFetch run(const TaxOfficeFolder& folder, const kvoElsterSteuerbescheidData& request,
                           ProjektIndex slot = ProjektIndex::activeIndex(), const Runner& runner = Runner());
};
