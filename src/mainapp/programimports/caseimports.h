#pragma once

#include <QString>

class QWidget;

// The imports that take data from the program's own case files of another
// mode (read into a spare slot, sourcecase.h). Each shows what it would take
// over and writes it into the active case when the user confirms.

// The household mini-jobs' wages (a case of the mini-job module) into
// "Haushaltsnahe Aufwendungen" (hh1_Minijobs); 16 when taken over.
int importZMM2EST();
// The co-payments (a case of the co-payment module) into the illness costs
// of "Außergewöhnliche Belastungen" (agb1_Krankheitskosten); 16 when taken.
int importZMZ2EST();
// Name, address, tax number and tax office of an income-tax case into the
// company data of the business case ("Kont_[M]\Stamm001_",
// "Kont_[M]\Ad0031_[0]"). 0 on success, else a case-file code for
// showIoError (CaseFileDeclined: the user was told or said no).
int importEST2Investitionsplanung(const QString& path);
// A profit determination's case of this year: in the income-tax modes (mode
// 1 or 0x10000) its profit into g1_Gewinn, s1_Gewinn or l1_Gewinn of the
// person the user chooses; in the VAT, trade-tax, advance-return and
// determination modes its accounts database into the case's; in the profit
// determination (0x200) its bookings join the journal (journalmerge.h).
// withForms and dlgPath: not read. 16 when taken over.
int vn_eurimport(unsigned long mode, int withForms, const QString& dlgPath);
// The partial import of another profit determination's parts; 16 when
// taken over.
int vn_eurTeilimportAssi(QWidget* parent);
// A logbook case of this year: the commuting trips give the work days and
// the distance (n2_Arbeitstage, n2_Entfernungskm), the business trips'
// kilometres at 0,30 € the travel costs (n2_Reisekosten); commutingOnly
// takes the commuting trips alone. 16 when taken over.
int vn_importFabu(bool commutingOnly);
