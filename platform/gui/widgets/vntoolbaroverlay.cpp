#include "gui/widgets/vntoolbaroverlay.h"

#include "kvoservices/notavailable/notavailable.h"

#include <QLabel>

vnToolbarOverlay::vnToolbarOverlay(QWidget* anchor, QWidget* parent, int kind, bool)
    : KVO::Flyout(anchor, KVO::Flyout::ClosesOnOutsideClick, parent), m_kind(kind)
{
    setObjectName(QStringLiteral("vnToolbarOverlay"));
    setDeleteOnClose(true);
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
