#include "core/options/vnoptionui.h"

#include <iterator>

namespace {

const vnOptionUI questionOptions[] = {
    // The start page's "remove from the list" of a recent file.
    {"", "BackstageLoescheZuletztVerwendet", "Frage",
     "Möchten Sie die Datei aus der Liste der zuletzt verwendeten Dateien entfernen? Die Datei selbst bleibt "
     "erhalten."},
    // Before the planning mode is switched on.
    {"", "PlanspielHint", "Planspielmodus",
     "<p>Im $TR(Planspielmodus) können Sie Eingaben ausprobieren, ohne Ihre Steuererklärung zu verändern. Der "
     "Steuertacho vergleicht das Ergebnis mit der unveränderten Steuererklärung.</p><p>Wenn Sie den "
     "$TR(Planspielmodus) beenden, entscheiden Sie, ob die neuen Eingaben verworfen oder übernommen werden.</p>"
     "<p>Möchten Sie den $TR(Planspielmodus) jetzt einschalten?</p>"},
    // Before filing or printing while the input check has not run since the
    // last change.
    {"", "Techhelp_GlobalPlausi", "$TR(Prüfung der Eingaben)",
     "Seit Ihrer letzten Änderung wurden Ihre Eingaben nicht geprüft. Möchten Sie Ihre Eingaben jetzt prüfen "
     "lassen, bevor Sie fortfahren?",
     "Vor dem Drucken und Abgeben nicht mehr fragen (die $TR(Prüfung der Eingaben) bleibt im Menü Abgabe)"},
    // Once, when a form is first added to the direct form entry.
    {"", "TechhelpAddFormulardirekt", "Hinweis",
     "<p>Das Formular wurde der Formularerfassung hinzugefügt. Sie können es jetzt direkt im Formular ausfüllen.</p>"
     "<p>Über die Navigation erreichen Sie jederzeit wieder die Eingabemasken.</p>"},
    // After the guide was switched off.
    {"", "HintOnInterviewClose", "Hinweis",
     "<p>Sie haben $TR(den nuv-Lotsen) ausgeschaltet. Über die Navigation links erreichen Sie weiterhin alle "
     "Themen Ihres Steuerfalls.</p><p>Sie können $TR(den nuv-Lotsen) jederzeit wieder einschalten; er setzt "
     "dann bei dem Thema fort, bei dem Sie ihn verlassen haben.</p>"},
    // The quiet update check at start: a check of the installed information
    // files without a message unless a newer build is installed.
    {"", "InetUpdateQuietAutoCheck", "Nach Updates suchen",
     "Soll das Programm beim Start still prüfen, ob eine neuere Version installiert ist?"},
    // The classic home-finance import: whether its data come from a USB stick.
    {"", "ImportierenVomUSBStick", "FENU Tesmar - Klassik",
     "<p>Befinden sich die Daten von FENU Tesmar - Klassik auf einem USB-Stick?</p><p>Mit <b>Ja</b> wählen Sie "
     "anschließend den Ordner auf dem USB-Stick.</p>"},
};

} // namespace

vnOptionUI::vnOptionUI(const char* section, const char* key, const char* title, const char* question,
                       const char* checkText)
    : m_section(QString::fromUtf8(section)), m_key(QString::fromUtf8(key)), m_title(QString::fromUtf8(title)),
      m_question(QString::fromUtf8(question)), m_checkText(QString::fromUtf8(checkText))
{
}

QString vnOptionUI::defaultCheckText()
{
    return QStringLiteral("Diese Frage nicht mehr stellen");
}

const vnOptionUI* vnOptionUI::find(const QString& key, const QString& section)
{
    for (const vnOptionUI& option : questionOptions) {
        if (option.m_key == key && option.m_section == section)
            return &option;
    }
    return nullptr;
}

const vnOptionUI* vnOptionUI::begin()
{
    return std::begin(questionOptions);
}

const vnOptionUI* vnOptionUI::end()
{
    return std::end(questionOptions);
}
