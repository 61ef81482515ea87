#include "services/bescheidpruefung/steps/bescheidpruefungpruefseite.h"

#include "elster/notices/bds003.h"
#include "gui/factory/vndialogfactory.h"
#include "interview/formcatalog.h"
#include "kvoservices/notavailable/notavailable.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace KVO {

namespace {

int childIdOf(const QString& dlgPath)
{
    const FormDef* form = FormCatalog::instance().form(dlgPath);
    return form ? form->childId : 0;
}

Label* plainLine(const QString& text, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

const bool registered = [] {
    const auto build = [](const QString& dlgPath, QWidget* parent) -> zWinDialog* {
        return new BescheidpruefungPruefseite(dlgPath, parent);
    };
    for (const char* path : {"NB[M]\\STLBDIALOG[0](1)", "NB[M]\\STLBDIALOG[1](2)"})
        vnDialogFactory::registerDialog(vnDialogFactory::registrationKey(QString::fromLatin1(path)), build);
    return true;
}();

} // namespace

BescheidpruefungPruefseite::BescheidpruefungPruefseite(const QString& dlgPath, QWidget* parent)
    : zWinDialog(dlgPath, childIdOf(dlgPath), parent),
      m_data(std::make_unique<BescheidpruefungWizardData>(QStringLiteral("Bescheidpruefung")))
{
    setObjectName(QStringLiteral("BescheidpruefungPruefseite"));
    // The wizard is not built yet: this page shows its check step alone.
    KvoServices::vn_notAvailable(QStringLiteral("KVO::BescheidpruefungWizard"), this);
    const bool spouse = dlgPath.contains(QLatin1String("(2)"));
    m_data->setBesitzer(spouse ? 2 : 1);
    const FormDef* form = FormCatalog::instance().form(dlgPath);
    const QString title = form ? form->title : QString();
    setWindowTitle(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    // Styled as every form's title.
    Label* heading = plainLine(title, this);
    heading->setObjectName(QStringLiteral("formTitle"));
    layout->addWidget(heading);

    if (!m_data->isBescheidVorhanden()) {
        layout->addWidget(plainLine(QStringLiteral("Für diese Person liegt kein Steuerbescheid vor."), this));
        layout->addStretch(1);
        return;
    }
    m_data->updateProgrammwerte();
    m_data->loadBescheidDaten();
    m_data->processBescheidDaten();
    m_pruefwidget = new BescheidpruefungPruefwidget(BescheidpruefungPruefwidget::Alles, m_data.get(), false, this);
    layout->addWidget(m_pruefwidget, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(plainLine(QStringLiteral("Einspruch, Versand und Infocenter der Bescheidprüfung folgen in einer "
                                            "späteren Ausbaustufe."),
                             this),
                   1);
    auto* print = new Button(QStringLiteral("Drucken"), this);
    print->setObjectName(QStringLiteral("print"));
    connect(print, &QAbstractButton::clicked, m_pruefwidget, &BescheidpruefungPruefwidget::print);
    row->addWidget(print);
    layout->addLayout(row);
}

BescheidpruefungPruefseite::~BescheidpruefungPruefseite() = default;

} // namespace KVO
