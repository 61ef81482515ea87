#include "kvoservices/dialog/flyouttestschalter.h"

#include "widgets/flyout/flyout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace KvoServices {

FlyoutTestSchalter::FlyoutTestSchalter(bool plausi, QWidget* parent) : QWidget(parent), m_plausi(plausi)
{
    setObjectName(QStringLiteral("FlyoutTestSchalter"));
    auto* layout = new QVBoxLayout(this);
    const struct
    {
        const char* text;
        int flags;
    } kButtons[] = {
        {"Flyout, das offen bleibt", KVO::Flyout::NoFlags},
        {"Flyout, das ein Klick daneben schließt", KVO::Flyout::ClosesOnOutsideClick},
    };
    for (const auto& entry : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.text), this);
        const int flags = entry.flags;
        connect(button, &QPushButton::clicked, this, [this, button, flags] { openFlyout(button, flags); });
        layout->addWidget(button);
    }
}

QString FlyoutTestSchalter::flyoutText() const
{
    return m_plausi ? QStringLiteral("Prüfhinweis: Der Betrag ist ungewöhnlich hoch. Bitte prüfen Sie Ihre Eingabe.")
                    : QStringLiteral("Ein Flyout zeigt Hinweise neben dem Element, zu dem sie gehören.");
}

void FlyoutTestSchalter::openFlyout(QWidget* anchor, int flags)
{
    auto* flyout = new KVO::Flyout(anchor, flags, this);
    flyout->setObjectName(QStringLiteral("testFlyout"));
    flyout->setDeleteOnClose(true);
    auto* label = new QLabel(flyoutText());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    flyout->setContent(label);
    flyout->show();
}

} // namespace KvoServices
