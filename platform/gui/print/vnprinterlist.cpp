#include "gui/print/vnprinterlist.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/message/vnmessagebox.h"

#include <QDateTime>
#include <QDir>
#include <QPrinterInfo>

namespace {

struct Source
{
    vnPrinterList::PrinterNames names;
    std::function<QString()> defaultPrinter;
};

Source& source()
{
    static Source current;
    return current;
}

QStringList systemPrinters()
{
    return source().names ? source().names() : QPrinterInfo::availablePrinterNames();
}

QString systemDefaultPrinter()
{
    return source().defaultPrinter ? source().defaultPrinter() : QPrinterInfo::defaultPrinterName();
}

// "$NAME_DRUCKER": the current printer's name, a value from the printing
// system, so it goes in as a literal.
void repStrFuncPrinterName(RepNode* node, const QString&)
{
    node->clearDest();
    node->addLiteral(vnPrinterList::getCurrentPrinter());
}

void registerPrintMacros(ReplaceDefBase& set)
{
    set.add(QStringLiteral("$NAME_DRUCKER"), repStrFuncPrinterName, 0, 255, false, false);
}

const vnReplaceRegFuncList s_printMacros("000_DefDruck", registerPrintMacros);

} // namespace

QString vnPrinterList::pdfPrinterName()
{
    return QStringLiteral("PDF-Datei");
}

FormularDruck::Target vnPrinterList::getPrivatePrinter(const QString& name, const QString& folder)
{
    const QDir target(folder.isEmpty() ? KvoPlatformApi::Directories::dataDir() : folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return {pdfPrinterName(), target.filePath(QStringLiteral("%1_%2.pdf").arg(name, stamp))};
}

QStringList vnPrinterList::printers()
{
    QStringList names = systemPrinters();
    names.removeAll(pdfPrinterName());
    names.append(pdfPrinterName());
    return names;
}

QString vnPrinterList::getCurrentPrinter()
{
    const QString chosen = vnOptionsGlobal::getOptionData(OptionKey::Drucker, OptionSection::Printer).toQString();
    const QStringList available = printers();
    if (!chosen.isEmpty() && available.contains(chosen))
        return chosen;
    const QString fallback = systemDefaultPrinter();
    return available.contains(fallback) ? fallback : pdfPrinterName();
}

void vnPrinterList::setCurrentPrinter(const QString& name)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(name), OptionKey::Drucker, OptionSection::Printer);
}

bool vnPrinterList::checkPrinter(const QString& name, bool tell, QWidget* parent)
{
    if (printers().contains(name))
        return true;
    if (tell)
        kvoMessageError(parent,
                        KvoServices::MessageText(QStringLiteral("Der Drucker \"%1\" ist nicht verfügbar. Bitte wählen "
                                                                "Sie einen anderen Drucker.")).arg(name));
    return false;
}

void vnPrinterList::updateInstance()
{
    vn_logInfo(QStringLiteral("Drucker: %1; gewählt: %2").arg(printers().join(QStringLiteral(", ")), getCurrentPrinter()));
}

void vnPrinterList::setPrinterSource(const PrinterNames& names, const std::function<QString()>& defaultPrinter)
{
    source() = {names, defaultPrinter};
}
