#pragma once

class vnOptionsDict;

// Fills the notice record of the active case (Bds003_ with its parts)
// before a dialog shows or checks a notice: from the notice the office sent
// back ("vnBescheidAgent_bescheidrueckuebermittlung" not 0 with
// "vnBescheidAgent_countBescheide" notices: the record is made anew and
// only the objections entered before survive), or from the values the user
// enters by hand (made when "build_bds3" asks for it; "BescheidpruefungManuell"
// is 1 while they are read). Owner: "vnBescheidAgent_BesitzerType", 2 the
// spouse, else the taxpayer. A null dictionary reads the taxpayer's paper
// notice without making a record.
class NoticeRecordSetUp
{
public:
    // 1 in every case.
    static int run(vnOptionsDict* options);
};
