/*
 * Registers one builder for two person paths and assembles the page in the constructor. Control
 * runs one way: the path selects the person, that person's notice is loaded and processed, and
 * then the comparison widget and the info centre are built on the same data object. Signals tie
 * the two widgets together: a changed objection mark refreshes the info centre's list, and a click
 * in that list opens the matching accordion. Without a notice the constructor stops early and both
 * widget pointers stay null.
 */
#include "services/bescheidpruefung/steps/bescheidpruefungpruefseite.h"

#include "elster/notices/bds003.h"
#include "gui/factory/vndialogfactory.h"
#include "interview/formcatalog.h"
#include "kvoservices/notavailable/notavailable.h"
#include "services/bescheidpruefung/steps/bescheidpruefunginfocenter.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace KVO {

namespace {

// A path the catalogue does not know gives 0. It is a free function because the base class needs
// the id before the constructor body runs.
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

// The bool exists to run the lambda during static initialisation, before a dialog can be asked for
// by path. Both paths share one builder, which receives the actual path when it is called.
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
    // "NB[M]\STLBDIALOG[1](2)" contains "(2)" and sets owner 2; "NB[M]\STLBDIALOG[0](1)" does not
    // and sets owner 1. The owner is set before the data is first asked for a notice.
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
    // These three steps come before the comparison widget, because its constructor already reads
    // the data and builds the rows from it.
    m_data->updateProgrammwerte();
    m_data->loadBescheidDaten();
    m_data->processBescheidDaten();
    m_pruefwidget = new BescheidpruefungPruefwidget(BescheidpruefungPruefwidget::Alles, m_data.get(), false, this);
    m_infocenter = new BescheidpruefungInfocenter(m_data.get(), this);
    m_infocenter->setInfoText(
        QStringLiteral("Steuerbescheid prüfen"),
        QStringLiteral("<p>Hier sehen Sie Ihren Steuerbescheid neben den Werten Ihrer Erklärung. Öffnen Sie eine "
                       "Abweichung, um ihre möglichen Gründe zu lesen.</p><p>Halten Sie Ihre Angaben für richtig, "
                       "merken Sie den Punkt mit „Für Einspruch vormerken“ vor und stellen Sie die Begründung aus "
                       "den vorbereiteten Texten zusammen.</p>"));
    // The signal below reports later changes, so marks that exist already are handed over here
    // once.
    m_infocenter->setEinsprueche(m_pruefwidget->getEinspruchPunkte());
    connect(m_pruefwidget, &BescheidpruefungPruefwidget::einspruchChanged, m_infocenter,
            [this] { m_infocenter->setEinsprueche(m_pruefwidget->getEinspruchPunkte()); });
    connect(m_infocenter, &BescheidpruefungInfocenter::einspruchClicked, m_pruefwidget,
            &BescheidpruefungPruefwidget::showAccordion);
    auto* columns = new QHBoxLayout;
    columns->addWidget(m_pruefwidget, 1);
    columns->addWidget(m_infocenter);
    layout->addLayout(columns, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(plainLine(QStringLiteral("Das Einspruchsschreiben und sein Versand folgen in einer späteren "
                                            "Ausbaustufe."),
                             this),
                   1);
    auto* print = new Button(QStringLiteral("Drucken"), this);
    print->setObjectName(QStringLiteral("print"));
    connect(print, &QAbstractButton::clicked, m_pruefwidget, &BescheidpruefungPruefwidget::print);
    row->addWidget(print);
    layout->addLayout(row);
}

// Defined here because the header only forward-declares the wizard data, and unique_ptr needs the
// complete type to delete it.
BescheidpruefungPruefseite::~BescheidpruefungPruefseite() = default;

} // namespace KVO
