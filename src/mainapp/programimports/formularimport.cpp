#include "mainapp/programimports/formularimport.h"

#include "mainapp/programimports/importwizard.h"

#include "core/case/casefileversion.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "gui/application/vncommonapplication.h"
#include "imports/forms/formvalues.h"
#include "interview/formcatalog.h"

#include <QFileInfo>

namespace {

const QString kFilter = QStringLiteral("Formularwerte (*.xml);;Alle Dateien (*)");

// The form values of a file as one import of the wizard.
class FormValuesSource : public ProgramImportSource
{
public:
    explicit FormValuesSource(FormValues::Kind kind) : m_kind(kind) {}

    QString fileFilter() const override { return kFilter; }
    QString read(const QString& path, QWidget*) override
    {
        m_values = FormValues::read(path, m_kind, CaseFileVersion::kTaxYear, FormCatalog::instance());
        m_name = QFileInfo(path).fileName();
        return m_values.error;
    }
    QStringList summary() const override
    {
        const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        return steuer ? m_values.summary(*steuer) : m_values.summary(DatenBase());
    }
    QStringList refusals() const override { return m_values.refusals; }
    bool write(QString* message) override
    {
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        if (!steuer || !m_values.store(*steuer)) {
            *message = QStringLiteral("Es wurde nichts übernommen.");
            return false;
        }
        // One pass over the text: the file's name stays as written.
        const int count = m_values.values.size();
        *message = QStringLiteral("Aus \"%1\" %2 in die Eingabemasken übernommen. Bitte kontrollieren Sie die Daten.")
                       .arg(m_name, count == 1 ? QStringLiteral("wurde 1 Wert") : QStringLiteral("wurden %1 Werte").arg(count));
        return true;
    }

private:
    FormValues::Kind m_kind;
    FormValues m_values;
    QString m_name;
};

int runFormValues(FormValues::Kind kind, const QString& title, const QString& intro)
{
    FormValuesSource source(kind);
    return runProgramImport(vnCommonApplication::appMainWidget(false), title, intro, source);
}

} // namespace

int vn_xmlFormularImport(int kind, const QString&, const QString& title, const QString& intro)
{
    return runFormValues(kind == 7 ? FormValues::Kind::Landlord : FormValues::Kind::Office, title, intro);
}

int vn_ElsterXmlImport(int id)
{
    return runFormValues(FormValues::Kind::Return,
                         id == 51 ? QStringLiteral("Import aus einem Online-Produkt")
                                  : QStringLiteral("Import aus einem anderen Programm"),
                         QString());
}

int HvWizzardDlg::start(QWidget*, HvImportArt&)
{
    return runFormValues(FormValues::Kind::Landlord, QStringLiteral("Import aus FENU Dranvik"), QString());
}
