#include "mainapp/showbackstageguard.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"

ShowBackStageGuard::ShowBackStageGuard()
    : m_useStartcenter(vnOptionsGlobal::getOptionData(OptionKey::UseStartcenter, OptionSection::Private).toInt())
{
}

ShowBackStageGuard::~ShowBackStageGuard()
{
    if (!m_showBackStage)
        return;
    if (QWidget* widget = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(widget, "showBackStageQueued");
}
