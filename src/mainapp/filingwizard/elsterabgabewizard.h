#pragma once

#include "core/model/besitzertype.h"
#include "gui/wizard/kvowizard.h"

#include <QMap>

namespace KVO {

// What one run of the ELSTER filing wizard chose and did: the owners whose
// returns it files (both persons' when they file separately), whether with
// the chosen certificate, and per owner the transfer ticket of the filing
// (the batch row's id when it went on the batch).
class ElsterabgabeWizardData : public WizardStepsDataInterface
{
    Q_OBJECT

public:
    ElsterabgabeWizardData(const QString& name, BesitzerType owner, bool toBatch);

    BesitzerType owner() const { return m_owner; }
    bool toBatch() const { return m_toBatch; }
    QList<int> owners() const;

    bool withCertificate = false;
    // Owner to ticket or batch row of the returns done in this run; a
    // second send passes them over.
    QMap<int, QString> done;

    void reset() override { done.clear(); }

private:
    BesitzerType m_owner;
    bool m_toBatch;
};

// The e-filing wizard, in the work area: the input check (what keeps the
// return from being filed blocks it; a return without any form with values
// cannot be filed), the preview, the send with the chosen certificate and
// its PIN, and the result with the transfer ticket, the send report and the
// office's note.
class ElsterabgabeWizard : public Wizard
{
    Q_OBJECT

public:
    ElsterabgabeWizard(const QString& name, BesitzerType owner, QWidget* parent = nullptr);

    ElsterabgabeWizardData* data() const;

protected:
    ElsterabgabeWizard(const QString& name, BesitzerType owner, bool toBatch, QWidget* parent);
};

// The batch e-filing wizard: as the e-filing wizard, but its third step puts
// the returns on the ELSTER batch; a run that ends there says so.
class ElsterstapelWizard : public ElsterabgabeWizard
{
    Q_OBJECT

public:
    ElsterstapelWizard(const QString& name, BesitzerType owner, QWidget* parent = nullptr);

signals:
    // The returns lie on the batch and the wizard was finished.
    void wizardClosingSuccessfully();
};

} // namespace KVO
