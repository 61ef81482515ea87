#include "inc/repdef/repstrfuncs.h"

#include "accounts/konten/kontparser.h"
#include "base/dirs/directories.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/data/datentyp.h"
#include "core/global/mandantglobal.h"
#include "core/macro/macrotext.h"
#include "core/macro/repnode.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/letters/helpmbriefe.h"
#include "imports/plh/vnplhimport.h"
#include "inc/repdef/repdefsp.h"
#include "steuer/assfuncmodule.h"

#include <QDir>

// The answers of add-on modules, connectors and the online storage are
// values from outside: they go in as literals, never scanned as macro text.
// The sample-letter lists are the program's own HTML, with their names
// escaped; they are not scanned again either.

// "$MBR" (1): "kind,value[,extra 1[,extra 2]]" with optionally the help
// association's code among them: the HTML list of sample letters (kind
// GROUP; USER lists the adapted ones as TEMPLATE), of the templates
// (USERNEW, as TEMPLATELIST), of the variables (value VAR) or of the
// objection reasons to take over (IMPORT); gui/letters/helpmbriefe.h says
// what each selects.
void RepStrFuncMBriefe(RepNode* node, const QString& args)
{
    if (node->getAction() != 1)
        return;
    node->clearDest();
    const QStringList parts = args.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return;
    QString kind = parts.at(0);
    const QString value = parts.at(1);
    const QString extra1 = parts.value(2);
    const QString extra2 = parts.value(3);
    if (kind == QLatin1String("USER"))
        kind = QStringLiteral("TEMPLATE");
    else if (kind == QLatin1String("USERNEW"))
        kind = QStringLiteral("TEMPLATELIST");
    const QString code = vn_replaceMacroText(QStringLiteral("$LHVKUERZEL"));
    const QString association = parts.contains(code) ? code : QString();

    const QString separator = QDir::separator();
    QString baseDir;
    QString templateDir;
    const bool clientFolders = musterbriefClientFolders(baseDir, templateDir);
    const vnOption* own = vnOptionsGlobal::getOption(QStringLiteral("MusterbriefeEigenesVorlagendir"));
    const vnOption* ownDir = vnOptionsGlobal::getOption(QStringLiteral("MusterbriefeVorlagendir"));
    if (!association.isEmpty()) {
        templateDir = KVO_ApplicationDirectories::getWriteableHomeDir()
                      + vn_replaceMacroText(QStringLiteral("$LHVKUERZEL-Musterschreiben"));
    } else if (own && own->data().isNotEmptyValue() && ownDir) {
        templateDir = ownDir->data().toQString(0, QString());
        if (templateDir.isEmpty() && clientFolders)
            templateDir = GetMandantGlobal(1)->GetMandantenDir() + separator + QStringLiteral("Musterbriefvorlagen");
    }
    QString lettersDir;
    QString templatesDir;
    KVO::HelpMBriefe::getMusterbriefDirectory(lettersDir, templatesDir, false, baseDir, templateDir);

    QString result;
    if (value == QLatin1String("VAR")) {
        KVO::HelpMBriefe::convertMusterbriefVariableList(lettersDir, templatesDir);
        result = KVO::HelpMBriefe::getMusterbriefVariableHtmlList(true, templatesDir, association);
    } else if (kind == QLatin1String("IMPORT")) {
        KVO::HelpMBriefe::convertMusterbriefTemplate(lettersDir, templatesDir);
        result = KVO::HelpMBriefe::getMusterbriefImportHtmlList(true);
    } else if (kind == QLatin1String("TEMPLATELIST")) {
        KVO::HelpMBriefe::convertMusterbriefTemplate(lettersDir, templatesDir);
        result = KVO::HelpMBriefe::getMusterbriefVorlageHtmlList(value, extra1, true, templatesDir, association);
    } else {
        KVO::HelpMBriefe::convertMusterbriefTemplate(lettersDir, templatesDir);
        result = KVO::HelpMBriefe::getMusterbriefHtmlList(kind, value, extra1, extra2, true, lettersDir, templatesDir);
    }
    node->setDest(result);
}

// "$GETFABU" (1): the logbook module's answer.
void RepStrFuncFabu(RepNode* node, const QString& args)
{
    if (node->getAction() != 1)
        return;
    int type = 0;
    node->clearDest();
    node->addLiteral(callFabuParser(args, true, type));
}

// "$GETKONT" (1): the accounts library's answer; its evaluation pages are
// the library's own HTML (their values escaped there). "$KONTDBCONNECTIONID"
// (2).
void RepStrFuncKont(RepNode* node, const QString& args)
{
    if (node->getAction() != 1 && node->getAction() != 2)
        return;
    int out = 0;
    node->clearDest();
    if (node->getAction() == 2)
        node->setDest(kontDbConnectionId(args, 0, out));
    else if (KontParser::answersWithPage(args))
        node->setDest(callKontParser(args, true, out));
    else
        node->addLiteral(callKontParser(args, true, out));
}

// "$ISPLHCONNECT" (1): "1" while the help association's connector is
// connected, else "0"; "$GETPLHMANDANT" (2): the connector's client
// information, empty without a connection.
void RepStrFuncHelpAssociation(RepNode* node, const QString&)
{
    vnPlhImport* connector = vnPlhImport::instance();
    const bool connected = connector && connector->isConnected();
    if (node->getAction() == 1) {
        node->setDest(QString::number(connected ? 1 : 0));
    } else if (node->getAction() == 2) {
        node->clearDest();
        if (connected)
            node->addLiteral(connector->getMandantInfo(1));
    }
}

// "$TOLMCLOUD_ACCOUNTNAME" (1): the account name of the online storage
// while logged in, else empty.
void RepStrFuncCloudAccount(RepNode* node, const QString&)
{
    if (node->getAction() != 1)
        return;
    node->clearDest();
    const vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    if (cloud && cloud->isLoggedIn())
        node->addLiteral(cloud->accountName());
}

// "$LHVKUERZEL": the short name of the help association the edition works
// for; empty in other editions.
void RepStrFuncLhvKuerzel(RepNode* node, const QString&)
{
    if (!node)
        return;
    if (vnOptionsGlobal::isProg(QStringLiteral("*XKT_GREV")))
        node->setDest(QStringLiteral("QLH"));
    else if (vnOptionsGlobal::isProg(QStringLiteral("*XKT_PLH")))
        node->setDest(QStringLiteral("PLH"));
    else
        node->clearDest();
}
