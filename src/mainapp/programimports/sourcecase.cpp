/*
 * Opens another case file beside the active case so that data can be taken from it. The
 * constructor does all the work: it checks the file's header data, loads the case into the slot it
 * got and asks for the password, and the first check that fails leaves its message in m_error. The
 * destructor gives the slot back. Callers must look at error() before using steuer().
 */
#include "mainapp/programimports/sourcecase.h"

#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/hortelprojectinfoprogramdata.h"
#include "core/case/steuer.h"
#include "gui/dialogs/vnpassword.h"

#include <QFileInfo>

SourceCase::SourceCase(const QString& path, quint32 modes, const QString& kind, QWidget* parent)
    : m_slot(vn_getNextFreeSteuerPtrIndex())
{
    const QString name = QFileInfo(path).fileName();
    const HortelProjectInfo info(path);
    // Read from the file without loading the case, so a wrong mode or year is refused before a
    // slot is filled.
    const HortelProjectInfoProgramData* program = info.getProgramInfoPtr();
    if (!info.valid() || !program) {
        m_error = QStringLiteral("Die Datei \"%1\" ist kein Fall dieses Programms oder beschädigt.").arg(name);
        return;
    }
    m_mode = program->programMode;
    // One common bit is enough: with modes 6 a file of mode 4 is accepted, one of mode 8 refused.
    if ((m_mode & modes) == 0) {
        m_error = QStringLiteral("Die Datei \"%1\" ist nicht %2.").arg(name, kind);
    } else if (program->taxYear != CaseFileVersion::kTaxYear) {
        m_error = QStringLiteral("Die Datei \"%1\" gehört zum Jahr %2, nicht zum Steuerjahr %3.")
                      .arg(name)
                      .arg(program->taxYear)
                      .arg(CaseFileVersion::kTaxYear);
    } else if (!m_slot.isValid() || GetSteuerPtr(m_slot)) {
        m_error = QStringLiteral("Es kann kein weiterer Fall geöffnet werden.");
    } else {
        const int read = CaseStore::load(path, m_slot, CaseStore::kSourceOfAnyMode, nullptr, 0);
        // A newer version counts as loaded although it is refused, so that the destructor frees
        // its slot.
        m_loaded = read == CaseFileOk || read == CaseFileNewerVersion;
        if (read == CaseFileNewerVersion)
            m_error = QStringLiteral("Die Datei \"%1\" wurde mit einer neueren Programmversion gespeichert und wird "
                                     "nicht übernommen.")
                          .arg(name);
        else if (!m_loaded || !steuer())
            m_error = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. %2").arg(name, CaseFileErrors::message(read));
        else {
            // After a refused password the case stays loaded, and steuer() still returns it; only
            // m_error tells that it must not be used.
            const int password = askPassword(parent, name, m_slot);
            if (password != PasswordAccepted && password != PasswordNotNeeded)
                m_error = QStringLiteral("Ohne das Passwort der Datei \"%1\" wird nichts übernommen.").arg(name);
        }
    }
}

SourceCase::~SourceCase()
{
    // A slot that was found occupied or could not be loaded is not this object's to delete.
    if (m_loaded)
        DeleteSteuerPtr(m_slot);
}

Steuer* SourceCase::steuer() const
{
    return m_loaded ? GetSteuerPtr(m_slot) : nullptr;
}
