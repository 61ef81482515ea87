#include "mainapp/fenutest/devoptionswitches.h"

#include "mainapp/fenu.h"

#include "core/model/datenbase.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/message/message.h"

namespace {

const QString kPrivate = QStringLiteral("Private");

// An option that reads 0 becomes 1, any other value 0.
struct IntegerSwitch
{
    int code;
    const char* key;
    const char* whenOne;
    const char* whenZero;
};

// For the three performance keys 1 means the shortcut is off.
const IntegerSwitch kIntegerSwitches[] = {
    {66, "DebugAnlage", "Anlage-Debug-Logs an.", "Anlage-Debug-Logs aus."},
    {67, "TestFinanzamtsdatenUpdate", "Test des Finanzamtsdatenupdate aktiviert.",
     "Test des Finanzamtsdatenupdate deaktiviert."},
    {79, "UseStartcenter", "Startcenter aktiviert.", "Startcenter deaktiviert."},
    {80, "performanceUpdateAll", "performanceUpdateAll deaktiviert.", "performanceUpdateAll aktiviert."},
    {81, "performanceDoActionInControlsMap", "performanceDoActionInControlsMap deaktiviert.",
     "performanceDoActionInControlsMap aktiviert."},
    {82, "performanceSteuerberechnung", "performanceSteuerberechnung deaktiviert.",
     "performanceSteuerberechnung aktiviert."},
    {84, "performanceDeleteUpdateBlocker", "performanceDeleteUpdateBlocker aktiviert.",
     "performanceDeleteUpdateBlocker deaktiviert."},
    {86, "UseELSTERZuordnung", "Steuerberechnung mittels ELSTER-Zuordnung-DB befüllen -> aktiviert.",
     "Steuerberechnung mittels ELSTER-Zuordnung-DB befüllen -> deaktiviert."},
};

// An option that reads true becomes 0, else 1.
struct BoolSwitch
{
    int code;
    const char* key;
    const char* afterZero;
    const char* afterOne;
};

const BoolSwitch kBoolSwitches[] = {
    {88, "UseMacStyleOnWindows", "Windows-Style aktiviert. Bitte das Programm neu starten.",
     "Mac-Style aktiviert. Bitte das Programm neu starten."},
    {94, "checkIfDifferentFileDeaktivieren",
     "Neuladen des bereits geladenen Falles ohne vorheriges Schließen deaktiviert.",
     "Neuladen des bereits geladenen Falles ohne vorheriges Schließen aktiviert."},
    {95, "disableStatusCalcAtDue", "Statusberechnung bei der Datenübernahme aktiviert.",
     "Statusberechnung bei der Datenübernahme deaktiviert."},
    {107, "enableNewHistory", "neue History deaktiviert.", "neue History aktiviert."},
    {108, "enableIndoRedo", "Undo/Redo deaktiviert.", "Undo/Redo aktiviert."},
    {109, "useNewEmbeddedAssistants", "Eingebettete Assistenten werden nicht verwendet (Bspw. Bescheidprüfung).",
     "Eingebettete Assistenten werden verwendet (Bspw. Bescheidprüfung)."},
    {117, "enableDlgSubFlyout", "DLGSublist-Flyout deaktiviert.", "DLGSublist-Flyout aktiviert."},
};

template <typename Table>
auto findSwitch(const Table& table, int code) -> decltype(&table[0])
{
    for (const auto& entry : table) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Writes 1 when the option reads 0, else 0; answers the value written.
int flipInteger(const QString& key)
{
    const int written = vnOptionsGlobal::getOptionData(key, kPrivate).toInt() == 0 ? 1 : 0;
    vnOptionsGlobal::updateOptionData(DatenTyp(written), key, kPrivate);
    return written;
}

// Writes 0 when the option reads true, else 1; answers the value written.
int flipBool(const QString& key)
{
    const int written = vnOptionsGlobal::getBoolOption(key, kPrivate) ? 0 : 1;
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
    return code == 64 || code == 68 || code == 83 || findSwitch(kIntegerSwitches, code)
           || findSwitch(kBoolSwitches, code);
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
    if (const IntegerSwitch* entry = findSwitch(kIntegerSwitches, code)) {
        hint(flipInteger(QString::fromLatin1(entry->key)) == 1 ? entry->whenOne : entry->whenZero);
        return;
    }
    if (const BoolSwitch* entry = findSwitch(kBoolSwitches, code)) {
        const QString key = QString::fromLatin1(entry->key);
        hint(flipBool(key) == 0 ? entry->afterZero : entry->afterOne);
        if (code == 108)
            m_window.setUndoRedoVisible(vnOptionsGlobal::getBoolOption(key, kPrivate));
    }
}

void DevOptionSwitches::switchDatabaseDriver()
{
    const QString key = QStringLiteral("DatenbankTreiber");
    const bool toOdbc = vnOptionsGlobal::getOptionData(key, kPrivate).toQString() != kOdbcDriver;
    vnOptionsGlobal::updateOptionData(DatenTyp(toOdbc ? kOdbcDriver : kSqliteDriver), key, kPrivate);
    hint(toOdbc ? "Der Datenbank-Treiber wurde auf \"VNODBC\" umgeschaltet."
                : "Der Datenbank-Treiber wurde auf \"QSQLITE\" umgeschaltet.");
}

void DevOptionSwitches::switchPrefilledDataAssistant()
{
    const QString key = QStringLiteral("VaSt-Web");
    const int next = vnOptionsGlobal::getOptionData(key).toInt() + 1;
    const int written = (next == 1 || next == 2) ? next : 0;
    static const char* const kTexts[] = {"Der neue VaSt-Assistent startet.", "Der VaSt-Web-Assistent startet.",
                                         "Der normale VaSt-Assistent startet."};
    // The box comes first: the assistant of the old value may still be asked
    // for while it is open.
    KvoServices::Message::message(&m_window, QString(), QString::fromUtf8(kTexts[written]));
    vnOptionsGlobal::updateOptionData(DatenTyp(written), key);
}

void DevOptionSwitches::switchCacheMap()
{
    flipInteger(QStringLiteral("performanceDBLeerCache"));
    // The message follows the cache map, which need not match the option.
    hint(DatenBase::switchCacheMap() ? "performanceDBLeerCache aktiviert." : "performanceDBLeerCache deaktiviert.");
}

void DevOptionSwitches::hint(const char* text)
{
    Hinweis(&m_window, QString::fromUtf8(text));
}
