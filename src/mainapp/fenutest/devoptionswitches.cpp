/*
 * Flips developer options by menu code and shows a hint with the new state. Most codes are rows of
 * a table that holds the key, the way the option is read and two texts; the opposite of the
 * current value is written as 1 or 0, and the value written picks the text. Three codes have
 * methods of their own: the database driver is stored as a name, the assistant goes through three
 * values, and the cache map is switched in the running program as well. A further plain switch
 * needs only a row, since handles and run both search the table.
 */
#include "mainapp/fenutest/devoptionswitches.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"

#include "core/model/datenbase.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/message/message.h"

namespace {

const QString kPrivate = QStringLiteral("Private");

// A switch writes 1 or 0 and tells the value written. An integer switch
// writes 1 when the option reads 0; a boolean one writes 0 when it reads
// true. For the three performance keys 1 means the shortcut is off.
struct OptionSwitch
{
    int code;
    bool boolean;
    const char* key;
    const char* afterOne;
    const char* afterZero;
};

// Codes must be unique here and must not be 64, 68 or 83: the search stops at the first match, and
// run takes those three before it looks at the table. The texts belong to the value written, not
// to the feature: code 80 writing 1 reports "deaktiviert".
const OptionSwitch kSwitches[] = {
    {66, false, "DebugAnlage", "Anlage-Debug-Logs an.", "Anlage-Debug-Logs aus."},
    {67, false, "TestFinanzamtsdatenUpdate", "Test des Finanzamtsdatenupdate aktiviert.",
     "Test des Finanzamtsdatenupdate deaktiviert."},
    {79, false, "UseStartcenter", "Startcenter aktiviert.", "Startcenter deaktiviert."},
    {80, false, "performanceUpdateAll", "performanceUpdateAll deaktiviert.", "performanceUpdateAll aktiviert."},
    {81, false, "performanceDoActionInControlsMap", "performanceDoActionInControlsMap deaktiviert.",
     "performanceDoActionInControlsMap aktiviert."},
    {82, false, "performanceSteuerberechnung", "performanceSteuerberechnung deaktiviert.",
     "performanceSteuerberechnung aktiviert."},
    {84, false, "performanceDeleteUpdateBlocker", "performanceDeleteUpdateBlocker aktiviert.",
     "performanceDeleteUpdateBlocker deaktiviert."},
    {86, false, "UseELSTERZuordnung", "Steuerberechnung mittels ELSTER-Zuordnung-DB befüllen -> aktiviert.",
     "Steuerberechnung mittels ELSTER-Zuordnung-DB befüllen -> deaktiviert."},
    {88, true, "UseMacStyleOnWindows", "Mac-Style aktiviert. Bitte das Programm neu starten.",
     "Windows-Style aktiviert. Bitte das Programm neu starten."},
    {94, true, "checkIfDifferentFileDeaktivieren",
     "Neuladen des bereits geladenen Falles ohne vorheriges Schließen aktiviert.",
     "Neuladen des bereits geladenen Falles ohne vorheriges Schließen deaktiviert."},
    {95, true, "disableStatusCalcAtDue", "Statusberechnung bei der Datenübernahme deaktiviert.",
     "Statusberechnung bei der Datenübernahme aktiviert."},
    {107, true, "enableNewHistory", "neue History aktiviert.", "neue History deaktiviert."},
    {108, true, "enableIndoRedo", "Undo/Redo aktiviert.", "Undo/Redo deaktiviert."},
    {109, true, "useNewEmbeddedAssistants", "Eingebettete Assistenten werden verwendet (Bspw. Bescheidprüfung).",
     "Eingebettete Assistenten werden nicht verwendet (Bspw. Bescheidprüfung)."},
    {117, true, "enableDlgSubFlyout", "DLGSublist-Flyout aktiviert.", "DLGSublist-Flyout deaktiviert."},
};

// The answer points into the static table, so it stays valid and is not to be freed. Null means
// that the code is no plain switch.
const OptionSwitch* findSwitch(int code)
{
    for (const OptionSwitch& entry : kSwitches) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Writes the switch's new value; answers it.
int flip(const QString& key, bool boolean)
{
    // For an integer option every value but 0 counts as on: a stored 5 becomes 0, and the next
    // flip writes 1, not 5.
    const bool on = boolean ? vnOptionsGlobal::getBoolOption(key, kPrivate)
                            : vnOptionsGlobal::getOptionData(key, kPrivate).toInt() != 0;
    const int written = on ? 0 : 1;
    // Boolean options are written as the number 1 or 0 too, and read back through getBoolOption.
    vnOptionsGlobal::updateOptionData(DatenTyp(written), key, kPrivate);
    return written;
}

// The driver the program's SQLite connections use.
const QString kSqliteDriver = QStringLiteral("QSQLITE");
const QString kOdbcDriver = QStringLiteral("VNODBC");

} // namespace

DevOptionSwitches::DevOptionSwitches(vnFhoMainWindow& window) : m_window(window) {}

bool DevOptionSwitches::handles(int code)
{
    // The codes with methods of their own come first, then the table; a found row converts to
    // true.
    return code == 64 || code == 68 || code == 83 || findSwitch(code);
}

void DevOptionSwitches::run(int code)
{
    switch (code) {
    case 64:
        switchDatabaseDriver();
        return;
    case 68:
        switchPrefilledDataAssistant();
        return;
    case 83:
        switchCacheMap();
        return;
    default:
        break;
    }
    const OptionSwitch* entry = findSwitch(code);
    // A code that handles would refuse ends here without a change or a hint.
    if (!entry)
        return;
    const QString key = QString::fromLatin1(entry->key);
    hint(flip(key, entry->boolean) == 1 ? entry->afterOne : entry->afterZero);
    // Undo/redo is the one table switch that also acts on the window at once. The option is read
    // back after the flip, so the visibility follows what is now stored.
    if (code == 108)
        m_window.setUndoRedoVisible(vnOptionsGlobal::getBoolOption(key, kPrivate));
}

void DevOptionSwitches::switchDatabaseDriver()
{
    const QString key = QStringLiteral("DatenbankTreiber");
    // Any stored name other than "VNODBC", an empty one included, leads to ODBC; the next call
    // goes back to SQLite.
    const bool toOdbc = vnOptionsGlobal::getOptionData(key, kPrivate).toQString() != kOdbcDriver;
    vnOptionsGlobal::updateOptionData(DatenTyp(toOdbc ? kOdbcDriver : kSqliteDriver), key, kPrivate);
    hint(toOdbc ? "Der Datenbank-Treiber wurde auf \"VNODBC\" umgeschaltet."
                : "Der Datenbank-Treiber wurde auf \"QSQLITE\" umgeschaltet.");
}

void DevOptionSwitches::switchPrefilledDataAssistant()
{
    const QString key = QStringLiteral("VaSt-Web");
    // 0 gives 1, 1 gives 2, everything else 0 (compared, not added: a
    // stored maximum must not overflow).
    const int stored = vnOptionsGlobal::getOptionData(key).toInt();
    const int written = (stored == 0 || stored == 1) ? stored + 1 : 0;
    // The value written is the index, so the order of the texts is fixed: 0 new, 1 web, 2 normal.
    // The line above yields nothing outside 0 to 2; a stored -5 or 7 gives 0.
    static const char* const kTexts[] = {"Der neue VaSt-Assistent startet.", "Der VaSt-Web-Assistent startet.",
                                         "Der normale VaSt-Assistent startet."};
    // The box comes first: the assistant of the old value may still be asked
    // for while it is open.
    KvoServices::Message::message(&m_window, QString(), QString::fromUtf8(kTexts[written]));
    vnOptionsGlobal::updateOptionData(DatenTyp(written), key);
}

void DevOptionSwitches::switchCacheMap()
{
    // The option and the map are flipped separately, and the value written to the option is not
    // used. When the two were out of step, the option can go to 1 while the hint reads
    // "deaktiviert".
    flip(QStringLiteral("performanceDBLeerCache"), false);
    // The message follows the cache map, which need not match the option.
    hint(DatenBase::switchCacheMap() ? "performanceDBLeerCache aktiviert." : "performanceDBLeerCache deaktiviert.");
}

void DevOptionSwitches::hint(const char* text)
{
    // The texts hold umlauts and are UTF-8, so they must be decoded as such; the option keys are
    // plain ASCII, for which Latin-1 is enough.
    Hinweis(&m_window, QString::fromUtf8(text));
}
