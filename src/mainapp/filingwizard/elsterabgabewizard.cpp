#include "mainapp/filingwizard/elsterabgabewizard.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/history/prt.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/elstersignaturedialogs.h"
#include "gui/print/elstersignaturelist.h"
#include "gui/print/formdocumentview.h"
#include "gui/wizard/wizarddialoginterface.h"
#include "mainapp/fenu.h"
#include "mainapp/filingentrypoints.h"
#include "mainapp/filingwizard/filingreturns.h"
#include "plausi/kvoplausilisten.h"
#include "plausi/vnplausicollector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace KVO {

namespace {

const QString kTitle = QStringLiteral("Abgabe per ELSTER");
// The input-check list of the filing: errors, hints and what blocks filing.
const int kCheckMode = vnPlausiCollector::Checks | vnPlausiCollector::ErrorClasses | vnPlausiCollector::ClassElster
                       | vnPlausiCollector::ClassHinweis;
// Its buttons "Alle", "Fehler", "Hinweise" and "ELSTER".
const int kCheckButtons = 0x1 | 0x2 | 0x4 | 0x8;

vnFhoMainWindow* mainWindow()
{
    return qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
}

QString personOf(int owner)
{
    return owner == BesitzerMann ? QStringLiteral("Steuerpflichtiger")
           : owner == BesitzerFrau ? QStringLiteral("Ehegatte")
                                   : QStringLiteral("Steuererklärung");
}

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& name = QString())
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

// A step's page: a layout it fills anew on every entry.
class FilingStep : public WizardDialogInterface
{
public:
    FilingStep(const QString& name) : WizardDialogInterface(nullptr, nullptr, name), m_layout(new QVBoxLayout(this))
    {
        setObjectName(name);
    }

    ElsterabgabeWizardData* data() const { return qobject_cast<ElsterabgabeWizardData*>(DataPointer()); }

    void deactivateStep() override
    {
        if (m_wizardTexts)
            setNavigationButtonTexts(*m_wizardTexts);
        m_wizardTexts.reset();
    }

protected:
    // Changes the wizard's button texts while the step is current.
    template <class Change>
    void changeButtonTexts(Change change)
    {
        m_wizardTexts = navigationButtonTexts();
        WizardNavigationButtonTexts texts = *m_wizardTexts;
        change(texts);
        setNavigationButtonTexts(texts);
    }

    void clear()
    {
        while (QLayoutItem* item = m_layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }

    QVBoxLayout* m_layout;

private:
    std::optional<WizardNavigationButtonTexts> m_wizardTexts;
};

// The input check: its list, and the refusal to go on while the return
// cannot be filed.
class CheckStep : public FilingStep
{
public:
    CheckStep() : FilingStep(QStringLiteral("elsterCheckStep")) {}

    void activateStep() override
    {
        if (m_list) {
            m_list->refresh();
            return;
        }
        m_list = new kvoPlausilistenView(QStringLiteral("Eingabenprüfung vor der Abgabe"), kCheckMode, kCheckButtons,
                                         false, data()->owner(), this);
        m_layout->addWidget(m_list);
    }

    bool checkInput(WizardStepDirections direction) override
    {
        if (direction == WizardBackward)
            return true;
        bool anyForm = false;
        for (int owner : data()->owners())
            anyForm = anyForm || !kvoElsterJahressteuerData::formsWithData(ProjektIndex::activeIndex(), owner).isEmpty();
        if (!anyForm) {
            if (vnFhoMainWindow* window = mainWindow())
                window->showElsterNichtMoeglich();
            return false;
        }
        const int blocking =
            vnPlausiCollector(ProjektIndex::activeIndex()).collect(vnPlausiCollector::ElsterView, data()->owner()).size();
        if (blocking == 0)
            return true;
        kvoMessageHinweis(this,
                          KvoServices::MessageText(QStringLiteral("<p>Die Eingabenprüfung hat %1 Angabe(n) gefunden, "
                                                                  "die eine Abgabe per ELSTER verhindern (Schaltfläche "
                                                                  "\"ELSTER\" der Liste).</p><p>Bitte korrigieren Sie "
                                                                  "diese Angaben zuerst.</p>"))
                              .arg(QString::number(blocking)),
                          false, kTitle);
        return false;
    }

private:
    kvoPlausilistenView* m_list = nullptr;
};

// The return as it will be filed, one tab per owner.
class PreviewStep : public FilingStep
{
public:
    PreviewStep() : FilingStep(QStringLiteral("elsterPreviewStep")) {}

    void activateStep() override
    {
        clear();
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("elsterPreviewTabs"));
        for (int owner : data()->owners()) {
            auto* view = new FormDocumentView(FilingReturns::returnOf(owner, false).document(), tabs);
            view->setZoom(0.8);
            tabs->addTab(view, personOf(owner));
        }
        tabs->tabBar()->setVisible(tabs->count() > 1);
        m_layout->addWidget(tabs);
    }
};

// The send: with the chosen certificate (its PIN is asked for this signing
// only) or without; on the batch instead for the batch wizard.
class SendStep : public FilingStep
{
public:
    SendStep() : FilingStep(QStringLiteral("elsterSendStep")) {}

    void activateStep() override
    {
        const bool toBatch = data()->toBatch();
        changeButtonTexts([toBatch](WizardNavigationButtonTexts& texts) {
            texts.forward = toBatch ? QStringLiteral("Auf den Stapel legen") : QStringLiteral("Senden");
        });
        if (isBuilt())
            return;
        setBuilt(true);
        if (data()->toBatch()) {
            m_layout->addWidget(plainLabel(
                QStringLiteral("Die Erklärung wird auf den ELSTER-Stapel gelegt. Von dort senden Sie sie später "
                               "(Abgabe › ELSTER-Stapel)."),
                this));
        } else {
            m_layout->addWidget(plainLabel(QStringLiteral("Die Erklärung wird jetzt an Ihr Finanzamt gesendet. Mit "
                                                          "einem ELSTER-Zertifikat signieren Sie sie mit dessen PIN; "
                                                          "ohne Zertifikat unterschreiben Sie nach dem Senden das "
                                                          "Begleitschreiben und reichen es bei Ihrem Finanzamt ein."),
                                           this));
            auto* row = new QHBoxLayout;
            m_certificate = new QComboBox(this);
            m_certificate->setObjectName(QStringLiteral("certificate"));
            auto* add = new QPushButton(QStringLiteral("Zertifikat hinzufügen …"), this);
            connect(add, &QPushButton::clicked, this, [this] {
                if (ElsterSignatureDialogs::addCertificate(this))
                    fillCertificates();
            });
            row->addWidget(m_certificate, 1);
            row->addWidget(add);
            m_layout->addLayout(row);
            fillCertificates();
        }
        m_layout->addStretch(1);
    }

    bool checkInput(WizardStepDirections direction) override
    {
        if (direction == WizardBackward)
            return true;
        ElsterabgabeWizardData* run = data();
        const ElsterAPI::CertificateConfiguration certificate =
            m_certificate ? ElsterAPI::CertificateConfiguration(m_certificate->currentData().toString(),
                                                                m_certificate->currentText())
                          : ElsterAPI::CertificateConfiguration();
        run->withCertificate = !certificate.isEmpty();
        if (run->withCertificate)
            ElsterSignatureList::choose(certificate.getName());
        for (int owner : run->owners()) {
            if (run->done.contains(owner))
                continue;
            const kvoElsterJahressteuerData filed = FilingReturns::returnOf(owner, run->withCertificate);
            if (run->toBatch()) {
                const QString id = FilingReturns::storeOnBatch(this, filed);
                if (id.isEmpty())
                    return false;
                run->done.insert(owner, id);
                continue;
            }
            if (!kvoElsterTaxGui(this).send(filed, certificate, false, false))
                return false;
            Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
            run->done.insert(owner, steuer ? steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, owner)
                                                 .getElsterTelenummer()
                                           : QString());
        }
        return true;
    }

private:
    // "Ohne Zertifikat" first, then the certificates set up, the chosen one
    // current.
    void fillCertificates()
    {
        m_certificate->clear();
        m_certificate->addItem(QStringLiteral("Ohne Zertifikat"), QString());
        for (const ElsterSignatureList::Entry& entry : ElsterSignatureList::entries())
            m_certificate->addItem(entry.name, entry.path);
        m_certificate->setCurrentIndex(qMax(0, m_certificate->findText(ElsterSignatureList::chosen().name)));
    }

    QComboBox* m_certificate = nullptr;
};

// The result: the transfer tickets, the send report and the office's note,
// shown as written.
class ResultStep : public FilingStep
{
public:
    ResultStep() : FilingStep(QStringLiteral("elsterResultStep")) {}

    void activateStep() override
    {
        // Done: the wizard ends by its finish, never cancelled.
        changeButtonTexts([](WizardNavigationButtonTexts& texts) { texts.close.clear(); });
        clear();
        const ElsterabgabeWizardData* run = data();
        if (run->toBatch()) {
            m_layout->addWidget(plainLabel(QStringLiteral("Die Erklärung liegt auf dem ELSTER-Stapel und wartet darauf, "
                                                          "von Ihnen gesendet zu werden."),
                                           this, QStringLiteral("elsterResult")));
            m_layout->addStretch(1);
            return;
        }
        QStringList tickets;
        for (auto filed = run->done.cbegin(); filed != run->done.cend(); ++filed)
            tickets.append(QStringLiteral("%1: Transferticket %2").arg(personOf(filed.key()), filed.value()));
        m_layout->addWidget(plainLabel(QStringLiteral("Die Erklärung wurde an Ihr Finanzamt übermittelt.\n")
                                           + tickets.join(QLatin1Char('\n')),
                                       this, QStringLiteral("elsterResult")));
        if (!run->withCertificate)
            m_layout->addWidget(plainLabel(QStringLiteral("Bitte drucken Sie das Begleitschreiben (Abgabe › Gesendet › "
                                                          "Übermittelte Erklärung), unterschreiben Sie es und reichen "
                                                          "Sie es bei Ihrem Finanzamt ein."),
                                           this));
        auto* report = new QPushButton(QStringLiteral("Sendebericht anzeigen"), this);
        report->setObjectName(QStringLiteral("showSendReport"));
        connect(report, &QPushButton::clicked, this, [] {
            if (vnFhoMainWindow* window = mainWindow())
                window->showElsterSendebericht(-1);
        });
        m_layout->addWidget(report, 0, Qt::AlignLeft);
        for (int owner : run->done.keys()) {
            const QString note = vnOptionsGlobal::getOptionData(owner == BesitzerFrau
                                                                    ? QStringLiteral("AbgabeAbgabeElsterInfoGatte")
                                                                    : QStringLiteral("AbgabeAbgabeElsterInfo"),
                                                                OptionSection::FileProperties)
                                     .toQString();
            if (!note.isEmpty())
                m_layout->addWidget(plainLabel(QStringLiteral("Nachricht der Finanzverwaltung (%1):\n%2")
                                                   .arg(personOf(owner), note),
                                               this, QStringLiteral("elsterNote")));
        }
        m_layout->addStretch(1);
    }
};

} // namespace

ElsterabgabeWizardData::ElsterabgabeWizardData(const QString& name, BesitzerType owner, bool toBatch)
    : WizardStepsDataInterface(name), m_owner(owner), m_toBatch(toBatch)
{
}

QList<int> ElsterabgabeWizardData::owners() const
{
    return FilingReturns::ownersOf(m_owner);
}

ElsterabgabeWizard::ElsterabgabeWizard(const QString& name, BesitzerType owner, QWidget* parent)
    : ElsterabgabeWizard(name, owner, false, parent)
{
}

ElsterabgabeWizard::ElsterabgabeWizard(const QString& name, BesitzerType owner, bool toBatch, QWidget* parent)
    : Wizard(FilingEntryPoints::elsterFilingPath(owner), parent)
{
    setObjectName(name);
    setDataPointer(new ElsterabgabeWizardData(name, owner, toBatch));
    const auto step = [](WizardDialogInterface* widget, const QString& id, const QString& title) {
        return WizardStep(id, -1, 0, title, widget, true, true, false, false);
    };
    setSteps({step(new CheckStep, QStringLiteral("pruefen"), QStringLiteral("Prüfen")),
              step(new PreviewStep, QStringLiteral("vorschau"), QStringLiteral("Vorschau")),
              step(new SendStep, QStringLiteral("senden"),
                   toBatch ? QStringLiteral("Auf den Stapel legen") : QStringLiteral("Senden")),
              step(new ResultStep, QStringLiteral("ergebnis"), QStringLiteral("Ergebnis"))});
    WizardNavigationButtonTexts texts = navigationButtonTexts();
    texts.close = QStringLiteral("Abbrechen");
    setNavigationButtonTexts(texts);
}

ElsterabgabeWizardData* ElsterabgabeWizard::data() const
{
    return qobject_cast<ElsterabgabeWizardData*>(DataPointer());
}

ElsterstapelWizard::ElsterstapelWizard(const QString& name, BesitzerType owner, QWidget* parent)
    : ElsterabgabeWizard(name, owner, true, parent)
{
    connect(this, &Wizard::finished, this, [this](int result) {
        if (result == 1)
            emit wizardClosingSuccessfully();
    });
}

} // namespace KVO
