/*
 * Lets the user choose a partner file and keeps that choice in the fields inherited from the
 * record. The constructor sets the kind and builds the controls, whose signals write into the
 * record and call postEdit; refreshControls then carries the record back into the controls. The
 * buttons all go through command, which checks the choice before it accepts the dialog. The caller
 * reads the result from the inherited fields.
 */
#include "mainapp/trennenzusammenfuehrendialog.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/help/fenuhelp.h"
#include "gui/message/vnmessagebox.h"
#include "gui/widgets/vndirselector.h"
#include "gui/widgets/vntoggle.h"
#include "widgets/label/kvolabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QString kTaxpayerMarriageDate = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit");
constexpr int kDialogWidth = 616;

// Without an active case the date is invalid, and command then refuses "Weiter" for a marriage.
QDate taxpayerMarriageDate()
{
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    return steuer ? steuer->getValue(kTaxpayerMarriageDate).toDate() : QDate();
}

} // namespace

TrennenZusammenfuehrenDialog::TrennenZusammenfuehrenDialog(QWidget* parent, const bool* marriage)
    : QDialog(parent, Qt::WindowFlags()), m_toggle(new vnToggle(Qt::Horizontal, QString(), this)),
      m_selector(new vnDirSelector(QStringLiteral("Fall wählen"), this))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Teildatenübernahme"));
    setFixedWidth(kDialogWidth);

    reset();
    // A null pointer counts like false: both give kind 3, for which no marriage date is needed.
    if (marriage && *marriage) {
        kind = 2;
        marriageDate = taxpayerMarriageDate();
    } else {
        kind = 3;
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(new KVO::Label(QStringLiteral("Wollen Sie Daten aus einer Vorjahres-Datei übernehmen?"), this), 0, 0);
    m_toggle->setFlat(true);
    m_toggle->layout()->setSpacing(0);
    m_toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The switch values 1 and 0 are stored unchanged as previousYear, so they must match the
    // meaning of that field.
    m_toggle->addSwitch(new vnToggleSwitch(1, QStringLiteral("Ja")));
    m_toggle->addSwitch(new vnToggleSwitch(0, QStringLiteral("Nein")));
    grid->addWidget(m_toggle, 0, 1, Qt::AlignRight);
    grid->addWidget(new KVO::Label(QStringLiteral("Bitte wählen Sie die Datei, aus der Sie Daten übernehmen möchten."), this),
                    1, 0, 1, 2);
    grid->addWidget(m_selector, 2, 0, 1, 2);
    grid->setRowMinimumHeight(3, 15);
    auto* buttons = new QHBoxLayout;
    const std::pair<int, QString> commands[] = {{Weiter, QStringLiteral("Weiter")},
                                                {Abbrechen, QStringLiteral("Abbrechen")},
                                                {Loeschen, QStringLiteral("Löschen")},
                                                {Hilfe, QStringLiteral("Hilfe")}};
    for (const auto& [id, text] : commands) {
        auto* button = new QPushButton(text, this);
        // The name carries the id, such as "command900" for "Weiter", so a button can be found by
        // its id.
        button->setObjectName(QStringLiteral("command%1").arg(id));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        button->setAutoDefault(false);
        // The id is copied under a new name because C++17 does not let a lambda capture a
        // structured binding directly.
        connect(button, &QPushButton::clicked, this, [this, commandId = id] { command(commandId); });
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    // refreshControls sets the toggle itself; a signal that brings back the value already in the
    // record ends at the comparison, so the two cannot call each other in a loop.
    connect(m_toggle, &vnToggle::valueChanged, this, [this](int value) {
        if (value == previousYear)
            return;
        previousYear = value;
        postEdit();
    });
    // The same comparison as for the toggle: setPath with the stored path causes no further edit.
    connect(m_selector, &vnDirSelector::pathChanged, this, [this](const QString& chosen) {
        if (chosen == path)
            return;
        path = chosen;
        postEdit();
    });
    refreshControls();
}

int TrennenZusammenfuehrenDialog::command(int id)
{
    switch (id) {
    case Weiter:
        if (path.isEmpty()) {
            kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Sie müssen erst eine Datei auswählen.")));
            return 1;
        }
        // Only a marriage needs the date. It was read in the constructor, so a date entered in the
        // case later counts only for a new dialog.
        if (kind == 2 && !marriageDate.isValid()) {
            kvoMessageError(this, KvoServices::MessageText(QStringLiteral("Sie müssen erst das Heiratsdatum in den "
                                                                          "persönlichen Angaben des Steuerpflichtigen "
                                                                          "eingeben.")));
            return 1;
        }
        accept();
        return 1;
    case Abbrechen:
        reject();
        return 1;
    // Empties the file and the last-year answer but keeps kind and marriage date, so a marriage
    // can still be accepted once a new file is chosen.
    case Loeschen:
        path.clear();
        previousYear = 0;
        refreshControls();
        return 1;
    case Hilfe:
        KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, QStringLiteral("tech/zusammenfuehren.html"));
        return 1;
    // Counts as handled although nothing happens, unlike an unknown id, which returns 0.
    case Ignoriert:
        return 1;
    default:
        return 0;
    }
}

int TrennenZusammenfuehrenDialog::postEdit()
{
    refreshControls();
    return 1;
}

void TrennenZusammenfuehrenDialog::refreshControls()
{
    // Keeps the rule that a marriage date exists only for kind 2, so the caller never finds one
    // beside kind 3.
    if (kind != 2)
        marriageDate = QDate();
    updateFileSelector();
    setControlsToDefault();
}

void TrennenZusammenfuehrenDialog::updateFileSelector()
{
    // The file types depend on the toggle, so this runs again after each edit. An empty filter
    // leaves the selector's present one in place.
    const QString filter = vnCommonApplication::getFileOpenTypes(previousYear ? 2 : 1).getFilter();
    if (!filter.isEmpty())
        m_selector->setFilter(filter);
    // The normal save folder is the fallback; the "Vorjahr" folder replaces it only when the
    // toggle says "Ja" and that option exists.
    QString folder = GetGlobal()->getSaveDir();
    if (previousYear && vnOptionsGlobal::getOption(QStringLiteral("SaveDir"), QStringLiteral("Vorjahr")))
        folder = vnOptionsGlobal::getOptionData(QStringLiteral("SaveDir"), QStringLiteral("Vorjahr")).toQString();
    m_selector->setDefaultDir(folder);
}

void TrennenZusammenfuehrenDialog::setControlsToDefault()
{
    m_toggle->setValue(previousYear);
    m_selector->setPath(path);
}
