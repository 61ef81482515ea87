#pragma once

#include <QMetaType>
#include <QtGlobal>

// Bit flags of the program modes, 32 bits wide as the case file stores them.
// A mode is one bit; masks combine bits (PROGRAM_MODE::EUE |
// PROGRAM_MODE::FAHRTENBUCH) and are tested with KVO::Project::isModiActive.
// Code names a mode only by these constants. They live in their own namespace
// and are reached as PROGRAM_MODE::EUE, so that their short names do not clash
// with other names. Masks and the pseudo-mode carry the names the system uses;
// the names of the plain modes are ours.
namespace ProgramModes {

enum PROGRAM_MODE : quint32 {
    KEIN_MODUS = 0,
    EST = 0x1,                       // income-tax return
    FREIBETRAG = 0x2,                // wage-tax reduction application
    EST_KORVENNA = 0x4,              // income-tax return of the Korvenna edition
    GEF_ONLY = 0x8,                  // determination return
    UST = 0x80,                      // VAT return
    GEWST = 0x100,                   // trade-tax return
    EUE = 0x200,                     // profit determination by cash accounting
    STEUERPLANUNG = 0x400,           // tax planning
    UNNAMED_800 = 0x800,             // modes the system switches to and takes
    UNNAMED_1000 = 0x1000,           // earlier files of without naming them
    MANDANTEN = 0x2000,              // client list of the client-management edition
    BRUTTO_NETTO = 0x4000,           // gross-net calculator
    EST_VORSCHAU = 0x10000,          // income-tax pre-entry and forecast
    UST_VA = 0x20000,                // VAT advance returns, wage-tax return, EC sales list
    ZUZAHLUNGSBEFREIUNG = 0x80000,   // add-on: health-insurance co-payment exemption
    MINIJOB = 0x100000,              // add-on: household mini-jobs
    MANDVERW = 0x2000000,            // client management
    FAHRTENBUCH = 0x4000000,         // vehicle logbook
    EST_MODUL = 0x10035,             // the income-tax family
    EST_MODUL_FREIBETRAG = 0x10037,  // the income-tax family and the reduction application
    MODUS_AUS_DATEI = 0x80000000     // no mode chosen yet: the mode comes from the file
};

} // namespace ProgramModes

using ProgramModes::PROGRAM_MODE;

// Modes travel in queued signal and slot calls.
Q_DECLARE_METATYPE(PROGRAM_MODE)
