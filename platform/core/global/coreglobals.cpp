#include "core/global/coreglobals.h"

#include "core/case/casehandover.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/ini/inifile.h"
#include "core/ini/settingsfilecheck.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "core/xml/xmldocument.h"

namespace KvoPlatformApi {

void resetCoreGlobals()
{
    GetGlobal(-1);
    KVO::Project::reset();
    KVO::AnyProject::reset();
    vnOptionsGlobal::releaseStore();
    HortelParameter::release();
    FenuIni::resetDefaults();
    IniFile::forgetAll();
    SettingsFileCheck::reset();
    setXmlDocumentFolder(QString());
    kvoDateiXml::releaseInstances();
    CaseHandOver::forgetKeptHeader();
}

} // namespace KvoPlatformApi
