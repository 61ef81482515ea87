#include "gui/widgets/vntoolbaroverlay.h"

#include "gui/application/vncommonapplication.h"
#include "gui/cloud/cloudserviceentries.h"
#include "gui/letters/helpmbriefe.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommands.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

vnToolbarOverlay::vnToolbarOverlay(QWidget* anchor, QWidget* parent, int kind, bool)
    : KVO::Flyout(anchor, KVO::Flyout::ClosesOnOutsideClick, parent), m_kind(kind)
{
    setObjectName(QStringLiteral("vnToolbarOverlay"));
    setDeleteOnClose(true);
    setContent(kind == TolmCloud ? onlineServiceMenu() : commandMenu());
}

const QHash<int, QStringList>& vnToolbarOverlay::commandKeys()
{
    // Keys of the command definition (resources/menus/commands.def).
    static const QHash<int, QStringList> table{
        {Antrag, {QStringLiteral("letters.all")}},
        {FotoImport,
         {QStringLiteral("import.others"), QStringLiteral("import.elsterprogram"), QStringLiteral("import.logbook"),
          QStringLiteral("import.minijob"), QStringLiteral("import.copayment"), QStringLiteral("import.roster"),
          QStringLiteral("import.spouse"), QStringLiteral("import.eurvalues"), QStringLiteral("import.eurbookings"),
          QStringLiteral("import.csv"), QStringLiteral("import.exchange"), QStringLiteral("import.onlinebanking"),
          QStringLiteral("import.program"), QStringLiteral("import.online")}},
        {Buchungshilfen,
         {QStringLiteral("edit.booking1"), QStringLiteral("edit.booking2"), QStringLiteral("edit.booking3"),
          QStringLiteral("edit.booking4"), QStringLiteral("eur.templates"), QStringLiteral("eur.regular"),
          QStringLiteral("eur.invoices"), QStringLiteral("eur.balances")}},
        {UebernahmeIn,
         {QStringLiteral("export.taxpayer"), QStringLiteral("export.spouse"), QStringLiteral("export.elsterjson"),
          QStringLiteral("export.bookings"), QStringLiteral("export.gdpdu"), QStringLiteral("export.gdpdulogbook")}},
        {Workshops,
         {QStringLiteral("help.first"), QStringLiteral("help.news"), QStringLiteral("help.law"),
          QStringLiteral("help.abc"), QStringLiteral("help.elster"), QStringLiteral("help.cloud"),
          QStringLiteral("cert.workshop"), QStringLiteral("help.faq")}},
        {SteuerAutomatik,
         {QStringLiteral("vast.fetch"), QStringLiteral("vast.list"), QStringLiteral("vast.check"),
          QStringLiteral("vast.setup"), QStringLiteral("notice.download"), QStringLiteral("notice.check"),
          QStringLiteral("notice.checkspouse")}},
    };
    return table;
}

// A column under the fly-out's bold heading.
QWidget* vnToolbarOverlay::menuWithHeading(const QString& name, const QString& heading)
{
    auto* menu = new QWidget;
    menu->setObjectName(name);
    auto* layout = new QVBoxLayout(menu);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(heading);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    return menu;
}

QPushButton* vnToolbarOverlay::addEntry(QVBoxLayout* layout, const QString& text)
{
    auto* button = new QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("text-align: left;"));
    layout->addWidget(button);
    return button;
}

// The topic's commands where the mode, edition and switches allow them,
// each run as its menu entry runs it; the applications' fly-out lists the
// program's letters of groups 1 and 2 first.
QWidget* vnToolbarOverlay::commandMenu()
{
    QWidget* menu = menuWithHeading(QStringLiteral("commandMenu"), title(m_kind));
    auto* layout = static_cast<QVBoxLayout*>(menu->layout());
    QWidget* window = vnCommonApplication::commonMainWidget();
    if (m_kind == Antrag) {
        for (const KVO::Musterbrief& letter : KVO::HelpMBriefe::programLetters()) {
            if (letter.kind != 1 && letter.kind != 2)
                continue;
            connect(addEntry(layout, letter.title), &QPushButton::clicked, this, [this, window, letter] {
                close();
                if (window)
                    QMetaObject::invokeMethod(window, "musterbriefe_activated", Qt::QueuedConnection,
                                              Q_ARG(int, letter.id), Q_ARG(int, letter.kind));
            });
        }
    }
    if (vnCommands* commands = vnCommands::getInstance()) {
        for (vnAction* action : commands->applicableActions(commandKeys().value(m_kind), this)) {
            QPushButton* button = addEntry(layout, action->text().remove(QLatin1Char('&')));
            button->setIcon(action->icon());
            button->setObjectName(action->objectName());
            connect(button, &QPushButton::clicked, this, [this, action] {
                close();
                action->trigger();
            });
        }
    }
    if (layout->count() == 1) {
        auto* none = new QLabel(QStringLiteral("In diesem Programmteil gibt es hierzu keine Funktionen."));
        none->setWordWrap(true);
        layout->addWidget(none);
    }
    menu->setMinimumWidth(260);
    return menu;
}

QWidget* vnToolbarOverlay::onlineServiceMenu()
{
    QWidget* menu = menuWithHeading(QStringLiteral("onlineServiceMenu"), title(TolmCloud));
    auto* layout = static_cast<QVBoxLayout*>(menu->layout());
    for (const CloudServiceEntry& entry : vn_cloudServiceEntries()) {
        if (entry.separated)
            layout->addSpacing(8);
        if (entry.command.isEmpty()) {
            // The account's name is the server's text: shown as written.
            auto* line = new QLabel(entry.title);
            line->setTextFormat(Qt::PlainText);
            layout->addWidget(line);
            continue;
        }
        QPushButton* button = addEntry(layout, entry.title);
        connect(button, &QPushButton::clicked, this, [this, command = entry.command] {
            close();
            if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
                QMetaObject::invokeMethod(window, "backstageAction", Qt::QueuedConnection, Q_ARG(QString, command));
        });
    }
    menu->setMinimumWidth(260);
    return menu;
}

QString vnToolbarOverlay::title(int kind)
{
    switch (kind) {
    case Antrag: return QStringLiteral("Anträge und Formulare");
    case FotoImport: return QStringLiteral("Belege per Foto übernehmen");
    case Buchungshilfen: return QStringLiteral("Buchungshilfen");
    case UebernahmeIn: return QStringLiteral("Übernahme in andere Programme");
    case Workshops: return QStringLiteral("Workshops");
    case TolmCloud: return QStringLiteral("Online-Speicher");
    case SteuerAutomatik: return QStringLiteral("Steuer-Automatik");
    default: return QString();
    }
}
