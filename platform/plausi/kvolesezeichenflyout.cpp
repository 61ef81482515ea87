#include "plausi/kvolesezeichenflyout.h"

#include "core/case/formmarks.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "plausi/kvoplausilisten.h"
#include "plausi/vnplausicollector.h"

#include <QSize>

namespace {

PlausiListFlyoutHolder& flyoutHolder()
{
    static PlausiListFlyoutHolder holder;
    return holder;
}

} // namespace

QWidget* kvoLesezeichenFlyout::open(QWidget* parent)
{
    return flyoutHolder().show(parent, QStringLiteral("kvoLesezeichenFlyout"),
                               new kvoPlausilistenView(QStringLiteral("Lesezeichen und Notizen"),
                                                       vnPlausiCollector::Bookmarks | vnPlausiCollector::Notes, 0,
                                                       true, 3),
                               QSize(420, 320), true);
}

QWidget* kvoLesezeichenFlyout::instance()
{
    return flyoutHolder().instance();
}

kvoPlausilistenView* kvoLesezeichenFlyout::listView()
{
    return flyoutHolder().listView();
}

void kvoLesezeichenFlyout::kill()
{
    flyoutHolder().kill();
}

void KVO::NotizHelper::updateNumberOfNotizenLesezeichen()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const FormMarks_* marks = steuer ? steuer->FormMarks() : nullptr;
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(marks ? marks->countNotes() : 0),
                                                   QStringLiteral("AnzahlNotizen"), OptionSection::Private);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(marks ? marks->countBookmarks() : 0),
                                                   QStringLiteral("AnzahlLesezeichen"), OptionSection::Private);
}
