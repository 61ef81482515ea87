#pragma once

#include <QString>

class RepNode;

// The callbacks of the program's macro set "001_DefHortel". Each serves the
// macros registered with it and branches on the node's id (getAction).
void RepStrFuncPerson(RepNode* node, const QString& args);
void RepStrFuncDialog(RepNode* node, const QString& args);
void RepStrFuncNaviIcon(RepNode* node, const QString& args);
void RepStrFuncGetSteuer(RepNode* node, const QString& args);
void RepStrFuncErstattung(RepNode* node, const QString& args);
void RepStrFuncRechenbereich(RepNode* node, const QString& args);
void RepStrFuncFbSteuer(RepNode* node, const QString& args);
void RepStrFuncGetBescheid(RepNode* node, const QString& args);
void RepStrFuncBescheidPruefer(RepNode* node, const QString& args);
void RepStrFuncElster(RepNode* node, const QString& args);
void RepStrFuncNotizen(RepNode* node, const QString& args);
void RepStrFuncNews(RepNode* node, const QString& args);
void RepStrFuncLastFiles(RepNode* node, const QString& args);
void RepStrFuncHtmlDialog(RepNode* node, const QString& args);
void RepStrFuncMBriefe(RepNode* node, const QString& args);
void RepStrFuncLhvKuerzel(RepNode* node, const QString& args);
void RepStrFuncFabu(RepNode* node, const QString& args);
void RepStrFuncKont(RepNode* node, const QString& args);
void RepStrFuncHelpAssociation(RepNode* node, const QString& args);
void RepStrFuncCloudAccount(RepNode* node, const QString& args);

// The sample letters' client folder and template folder in the
// client-management edition (kind 11) or mode: the clients directory with
// the current client's folder (a plain folder name only; anything else is
// logged and left out) and its "Musterbriefvorlagen". False, leaving both
// as they are, outside client management.
bool musterbriefClientFolders(QString& baseDir, QString& templateDir);
