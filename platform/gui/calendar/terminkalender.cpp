/*
 * Offers the preset dates of a tax year as a check list and enters the ticked ones into the shared
 * calendar helper. The constructor builds one model row for each date, in the order of m_termine,
 * and accept() reads the ticks back by the same row number, so the two must stay parallel. The
 * choice is kept as comma-separated keys in an optional record of the case: the constructor reads
 * it to set the ticks, accept() writes it back.
 */
#include "gui/calendar/terminkalender.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "gui/calendar/vncalendardialog.h"
#include "interview/calendar/vncalendarhelper.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

const QString Terminkalender::kChoiceValue = QStringLiteral("pl_TerminAuswahl");

Terminkalender::Terminkalender(QWidget* parent, BesitzerType owner, int taxYear, int bundesland, DatenBase* record)
    : QDialog(parent), m_owner(owner == BesitzerFrau ? BesitzerFrau : BesitzerMann), m_record(record),
      m_termine(vorgabeTermine(taxYear, bundesland)), m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("Terminkalender"));
    setWindowTitle(QStringLiteral("Vorauszahlungs- und Abgabetermine"));
    // Without a record the text is empty, which counts as no choice made yet.
    const QString stored = record ? record->getValue(kChoiceValue).toQString() : QString();
    const QStringList chosen = stored.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const VorgabeTermin& termin : m_termine) {
        auto* item = new QStandardItem(
            QStringLiteral("%1  %2  (%3)").arg(termin.date.toString(QStringLiteral("dd.MM.yyyy")), termin.title,
                                               termin.source));
        item->setCheckable(true);
        item->setEditable(false);
        // An empty text ticks the prepayment dates. The stored "-" is not empty: it splits into
        // the single entry "-", so the prepayment dates do not come back after someone has
        // unticked everything.
        const bool on = stored.isEmpty() ? isVorauszahlungstermin(termin.key) : chosen.contains(termin.key);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_model->appendRow(item);
    }
    auto* list = new QListView(this);
    list->setObjectName(QStringLiteral("vorgabeTermine"));
    list->setModel(m_model);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Eintragen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &Terminkalender::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Diese Termine in den Kalender eintragen (ein Termin an einem "
                                                "Samstag, Sonntag oder Feiertag ist auf den nächsten Werktag "
                                                "verschoben, § 108 Abs. 3 AO):"),
                                 this));
    layout->addWidget(list);
    layout->addWidget(buttons);
}

void Terminkalender::accept()
{
    QStringList chosen;
    QDate earliest;
    vnCalendarHelper* helper = vnCalendarHelper::getInstance();
    for (int row = 0; row < m_termine.size(); ++row) {
        // An unticked date is passed over; nothing is taken out of the calendar here.
        if (m_model->item(row)->checkState() != Qt::Checked)
            continue;
        chosen.append(m_termine[row].key);
        helper->add(m_termine[row].toTermin(m_owner));
        if (!earliest.isValid() || m_termine[row].date < earliest)
            earliest = m_termine[row].date;
    }
    // The calendar shows the first of the dates entered.
    auto* calendar = qobject_cast<vnCalendarDialog*>(parentWidget());
    // The cast gives null when the parent is another kind of widget, and with nothing ticked the
    // calendar keeps its day.
    if (calendar && earliest.isValid())
        calendar->setSelectedDate(earliest);
    if (m_record) {
        // "-" keeps an empty choice apart from none made yet.
        const QString choice = chosen.isEmpty() ? QStringLiteral("-") : chosen.join(QLatin1Char(','));
        // Confirming an unchanged choice neither writes the record nor calls SetSichernNoetig() on
        // it.
        if (m_record->getValue(kChoiceValue).toQString() != choice) {
            m_record->setValue(kChoiceValue, DatenTyp(choice));
            m_record->SetSichernNoetig();
        }
    }
    emit reloadTermine();
    QDialog::accept();
}
