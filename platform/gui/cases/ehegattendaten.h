#pragma once

#include "core/case/projektindex.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Steuer;

// Copies of whole cases and of one person's data between cases.
//
// A person's (an owner's) data are the person record ("Aa_[M]\Aa0001_" for
// the taxpayer, "Aa_[M]\Aa0006_" for the spouse) and the records the form
// catalogue keeps per person: written with [M] for the taxpayer, the same
// path with [F] for the spouse ("N_[M]\N0001_", "N_[F]\N0001_"). Records of
// the case as a whole (children, the household, the notices) are no
// person's.
//
// The two person records hold their values under different names. The
// table kPersonFields (ehegattendaten.cpp) pairs each "aa1_" field with its
// "aa6_" twin; the taxpayer's family data (family status, marriage date,
// kind of assessment) have no twin and stay with the case. The spouse record
// keeps a name and an address only where they differ from the taxpayer's
// ("aa6_abweichenderFName", "aa6_abweichendeAnschrift"): a copy reads the
// spouse's name and address as they apply and writes them back that way.

// Kinds of a split or merge of spouses' cases.
enum Art_Trennen_Zusammenfuehren : int {
    TrennenZusammenfuehrenKeine = 0,
    TrennenZusammenfuehrenTrennen = 1,
    // Marriage: the partner case's taxpayer becomes the spouse.
    TrennenZusammenfuehrenHeiratStpfl = 2,
    // Data of a partner case without a marriage.
    TrennenZusammenfuehrenUebernahme = 3,
    // Marriage: the partner case's spouse becomes the spouse.
    TrennenZusammenfuehrenHeiratEhegatte = 4,
};

// The record paths of an owner's data (1 taxpayer, 2 spouse), the person
// record first; empty for any other owner.
QStringList vn_ehegattenRecordPaths(int owner);

// Copies the case of one slot into another (values, properties, filters,
// visited forms, record tables); the copy counts as unchanged. False when
// the source slot holds no case or a slot is invalid.
bool KopiereSteuerPtr(ProjektIndex from, ProjektIndex to, bool);

// Removes one owner's data from the case.
void DatendesEheGattenloeschen(Steuer* steuer, int owner, bool);

// Replaces the target owner's data in the target case by the source owner's
// data of the source case (source and target may be the same case). The date
// is not used.
void DatendesEheGattenkopieren(Steuer* from, Steuer* to, int fromOwner, int toOwner, const QDate&);

// KopiereSteuerPtr under the name the takeover uses; the copy carries the
// takeover year and the editing and takeover statuses too.
bool vn_copySteuerPtr(ProjektIndex from, ProjektIndex to, int);

// The slot a split or merge works from (the default slot unless set).
ProjektIndex vn_getOrgSteuerPtrIndex();
void vn_setOrgSteuerPtrIndex(ProjektIndex index);

// Performs a split or merge on the active case with the partner case of the
// slot: kind 1 (split) makes the partner's spouse the active case's own
// person (taxpayer); kinds 2 and 4 make the partner's remaining person (its
// taxpayer, its spouse) the active case's spouse, married since the date
// (when valid); every other kind changes nothing. False when nothing was
// changed.
bool vn_trennenZusammenfuehren(int kind, ProjektIndex partnerSlot, const QDate& marriedSince);
// The same on the case of the target slot instead of the active case.
bool vn_trennenZusammenfuehren(int kind, ProjektIndex partnerSlot, ProjektIndex targetSlot, const QDate& marriedSince);
