#include "plausi/kvolesezeichenflyout.h"

#include "core/case/formmarks.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "plausi/kvoplausilisten.h"
#include "plausi/vnplausicollector.h"
#include "widgets/flyout/flyout.h"

#include <QPointer>

namespace {

QPointer<KVO::Flyout>& flyoutInstance()
{
    static QPointer<KVO::Flyout> flyout;
    return flyout;
}

} // namespace

QWidget* kvoLesezeichenFlyout::open(QWidget* parent)
{
    kill();
    auto* flyout = new KVO::Flyout(parent, KVO::Flyout::NoFlags, parent);
    flyout->setObjectName(QStringLiteral("kvoLesezeichenFlyout"));
    flyout->setDeleteOnClose(true);
    auto* list = new kvoPlausilistenView(QStringLiteral("Lesezeichen und Notizen"),
                                         vnPlausiCollector::Bookmarks | vnPlausiCollector::Notes, 0, true, 3);
    list->setMinimumSize(420, 320);
    flyout->setContent(list);
    QObject::connect(list, &kvoPlausilistenView::formOpened, flyout, &QWidget::close);
    flyoutInstance() = flyout;
    flyout->show();
    return flyout;
}

QWidget* kvoLesezeichenFlyout::instance()
{
    return flyoutInstance();
}

kvoPlausilistenView* kvoLesezeichenFlyout::listView()
{
    KVO::Flyout* flyout = flyoutInstance();
    return flyout ? qobject_cast<kvoPlausilistenView*>(flyout->content()) : nullptr;
}

void kvoLesezeichenFlyout::kill()
{
    delete flyoutInstance().data();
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
