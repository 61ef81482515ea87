#include "mainapp/programimports/dutyroster.h"

#include "core/case/casefileversion.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/datenbasebuildlist.h"
#include "core/text/datehelper.h"
#include "gui/wizard/filechoicerow.h"
#include "interview/casevaluesstep.h"
#include "interview/personenlist.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTime>

namespace {

const bool s_dataClass = [] {
    vnAddDatenBaseBuildList(MyRosterAssi_::className(), [] { return std::make_unique<MyRosterAssi_>(); });
    return true;
}();

const QStringList kHeader{QStringLiteral("Datum"), QStringLiteral("Schicht"), QStringLiteral("Von"), QStringLiteral("Bis")};

void hinweis(QWidget* parent, const KvoServices::MessageText& text)
{
    KvoServices::Message::message(parent, QStringLiteral("Hinweis"), text);
}

bool isTime(const QString& text)
{
    return DateHelper::timeFromForm(text.trimmed(), QStringLiteral("H:mm")).isValid();
}

} // namespace

DutyRoster DutyRoster::read(const QString& path, int taxYear)
{
    DutyRoster roster;
    const CsvTable table = CsvReader::read(path);
    roster.errors = table.errors;
    if (!roster.errors.isEmpty())
        return roster;
    const QStringList header = table.header.toList();
    if (header.size() != kHeader.size()
        || !std::equal(kHeader.begin(), kHeader.end(), header.begin(),
                       [](const QString& a, const QString& b) { return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0; })) {
        roster.errors.append({1, QStringLiteral("Die Kopfzeile muss \"%1\" lauten.").arg(kHeader.join(QLatin1Char(';')))});
        return roster;
    }
    QSet<QDate> days;
    for (int i = 0; i < table.rows.size(); ++i) {
        const QStringList& row = table.rows.at(i);
        const int line = table.rowLines.value(i);
        const QDate date = DateHelper::dateFromForm(row.at(0).trimmed(), QStringLiteral("d.M.yyyy"));
        const QString from = row.at(2).trimmed(), to = row.at(3).trimmed();
        if (!date.isValid())
            roster.errors.append({line, QStringLiteral("\"%1\" ist kein Datum (TT.MM.JJJJ).").arg(row.at(0))});
        else if (date.year() != taxYear)
            roster.errors.append({line, QStringLiteral("Der %1 liegt nicht im Steuerjahr %2.").arg(row.at(0)).arg(taxYear)});
        else if ((!from.isEmpty() && !isTime(from)) || (!to.isEmpty() && !isTime(to)))
            roster.errors.append({line, QStringLiteral("Die Zeiten müssen als hh:mm angegeben werden.")});
        else if (!from.isEmpty() && !to.isEmpty() && !days.contains(date)) {
            days.insert(date);
            ++roster.workDaysPerMonth[date.month()];
        }
    }
    if (!roster.errors.isEmpty())
        roster.workDaysPerMonth.clear();
    return roster;
}

int DutyRoster::workDays() const
{
    int sum = 0;
    for (int days : workDaysPerMonth)
        sum += days;
    return sum;
}

bool MyRosterAssi_::write(QString* message) const
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer || !roster.errors.isEmpty() || roster.workDays() == 0) {
        *message = QStringLiteral("Es wurde nichts übernommen.");
        return false;
    }
    const QString person = spouse ? QStringLiteral("[F]") : QStringLiteral("[M]");
    const CaseValuesStep step;
    steuer->setValue(QStringLiteral("N_%1\\N0002_\\n2_Arbeitstage").arg(person), DatenTyp(roster.workDays()));
    steuer->UpdateAll();
    step.record();
    *message = QStringLiteral("%1 Arbeitstage wurden in die Werbungskosten übernommen.").arg(roster.workDays());
    return true;
}

MyRosterAssi::MyRosterAssi(QWidget* parent) : vnWizzardDialog(parent, QStringLiteral("Dienstplan übernehmen"))
{
    Q_UNUSED(s_dataClass)
    setObjectName(QStringLiteral("MyRosterAssi"));
    // Its one page is the last: the user leaves it with Abbrechen.
    showCancelOnLastPage(true);
}

MyRosterPage::MyRosterPage(QWidget* parent)
    : kvoOverlayWizzardPage(21311, 0, parent),
      m_file(new FileChoiceRow(QStringLiteral("Dienstplan"), QStringLiteral("Dienstpläne (*.csv);;Alle Dateien (*)"), this)),
      m_months(new QStandardItemModel(0, 2, this)),
      m_result(new QLabel(this)),
      m_person(new QComboBox(this))
{
    setTitleText(QStringLiteral("Dienstplan"));
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* read = new QPushButton(QStringLiteral("Einlesen"), row);
    read->setObjectName(QStringLiteral("einlesen"));
    layout->addWidget(m_file, 1);
    layout->addWidget(read);
    connect(m_file, &FileChoiceRow::chosen, this, &MyRosterPage::readRoster);
    connect(read, &QPushButton::clicked, this, &MyRosterPage::readRoster);
    replaceControlInLayout(row, QStringLiteral("datei"), false, 0);

    m_months->setHorizontalHeaderLabels({QStringLiteral("Monat"), QStringLiteral("Arbeitstage")});
    auto* months = new QTableView(this);
    months->setObjectName(QStringLiteral("monate"));
    months->setModel(m_months);
    months->setEditTriggers(QAbstractItemView::NoEditTriggers);
    months->verticalHeader()->hide();
    months->horizontalHeader()->setStretchLastSection(true);
    replaceControlInLayout(months, QStringLiteral("monate"), false, 0);

    m_result->setObjectName(QStringLiteral("ergebnis"));
    // The file's lines in it are values, escaped once.
    m_result->setTextFormat(Qt::RichText);
    m_result->setWordWrap(true);
    replaceControlInLayout(m_result, QStringLiteral("ergebnis"), false, 0);

    m_person->setObjectName(QStringLiteral("person"));
    m_person->addItems({QStringLiteral("Steuerpflichtige Person"), QStringLiteral("Ehegatte / Lebenspartner")});
    replaceControlInLayout(m_person, QStringLiteral("person"), false, 0);
    setFirstFocusWidget(m_file->edit());
}

MyRosterAssi_* MyRosterPage::data() const
{
    return dynamic_cast<MyRosterAssi_*>(editDaten());
}

void MyRosterPage::initBeforeShow()
{
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    m_person->setEnabled(persons && persons->beideEintragenFuerAbgabe());
}

bool MyRosterPage::readRoster()
{
    MyRosterAssi_* own = data();
    const QString path = m_file->path();
    m_months->removeRows(0, m_months->rowCount());
    m_result->clear();
    if (!own)
        return false;
    own->path.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        hinweis(this, KvoServices::MessageText(QStringLiteral("Bitte wählen Sie eine vorhandene Datei.")));
        return false;
    }
    own->roster = DutyRoster::read(path, CaseFileVersion::kTaxYear);
    if (!own->roster.errors.isEmpty()) {
        const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(errorLines(own->roster.errors));
        lines.logUnshown(QStringLiteral("Dienstplan"));
        m_result->setText(KvoServices::messageHtml(lines.lines(QStringLiteral("Der Dienstplan kann nicht übernommen werden:"))));
        return false;
    }
    const QLocale german(QLocale::German);
    for (auto it = own->roster.workDaysPerMonth.cbegin(); it != own->roster.workDaysPerMonth.cend(); ++it)
        m_months->appendRow({new QStandardItem(german.standaloneMonthName(it.key())), new QStandardItem(QString::number(it.value()))});
    m_result->setText(QStringLiteral("Arbeitstage im Jahr: %1").arg(own->roster.workDays()));
    own->path = path;
    return own->roster.workDays() > 0;
}

bool MyRosterPage::eingabeOk()
{
    MyRosterAssi_* own = data();
    if (!own)
        return false;
    if (own->path != m_file->path() && !readRoster())
        return false;
    if (own->roster.workDays() == 0) {
        hinweis(this, KvoServices::MessageText(QStringLiteral("Der Dienstplan enthält keine Arbeitstage.")));
        return false;
    }
    own->spouse = m_person->isEnabled() && m_person->currentIndex() == 1;
    QString message;
    const bool written = own->write(&message);
    hinweis(this, KvoServices::MessageText(QStringLiteral("%1")).arg(message));
    return written;
}
