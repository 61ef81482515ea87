#include "gui/widgets/vntoolbaroverlay.h"

#include "gui/application/vncommonapplication.h"
#include "gui/cloud/cloudserviceentries.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/notavailable/notavailable.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

vnToolbarOverlay::vnToolbarOverlay(QWidget* anchor, QWidget* parent, int kind, bool)
    : KVO::Flyout(anchor, KVO::Flyout::ClosesOnOutsideClick, parent), m_kind(kind)
{
    setObjectName(QStringLiteral("vnToolbarOverlay"));
    setDeleteOnClose(true);
    if (kind == TolmCloud) {
        setContent(onlineServiceMenu());
        return;
    }
    KvoServices::vn_notAvailable(QStringLiteral("vnToolbarOverlay"), parent);
    const QString name = title(kind);
    auto* label = new QLabel(QStringLiteral("<p><b>%1</b></p><p>Diese Funktion folgt in einer späteren "
                                            "Programmversion.</p>")
                                 .arg(name.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMinimumWidth(260);
    setContent(label);
}

QWidget* vnToolbarOverlay::onlineServiceMenu()
{
    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("onlineServiceMenu"));
    auto* layout = new QVBoxLayout(menu);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title(TolmCloud));
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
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
        auto* button = new QPushButton(QString(entry.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left;"));
        connect(button, &QPushButton::clicked, this, [this, command = entry.command] {
            close();
            if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
                QMetaObject::invokeMethod(window, "backstageAction", Qt::QueuedConnection, Q_ARG(QString, command));
        });
        layout->addWidget(button);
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
