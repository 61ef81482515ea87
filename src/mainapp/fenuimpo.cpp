#include "mainapp/fenuimpo.h"

#include "core/options/vnoption.h"
#include "core/options/vnoptionui.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/programimports/programimports.h"

#include "accounts/booking/bookingservices.h"
#include "accounts/booking/sks0001.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/ini/fenuini.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/vnexecute.h"
#include "core/data/tabliste.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vndlginfothek.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/ribbon/vnribbonviewbase.h"
#include "gui/style/vnicons.h"
#include "imports/booking/importtypes.h"
#include "imports/booking/turnovers.h"
#include "imports/homefinance/homefinance.h"
#include "imports/tree/importtakeover.h"
#include "imports/tree/vnimporttree.h"
#include "imports/xml/importxml.h"
#include "imports/tree/vnimporttreedialog.h"
#include "imports/tree/vnimporttreemodel.h"
#include "imports/wizard/treeimport.h"
#include "imports/wizard/vncsvwizzarddialog.h"
#include "imports/wizard/vnhbqwizzarddialog.h"
#include "interview/personenlist.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"
#include "ztools/inc/export/bookings/bookingscsv.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

const char* const kSource = "mainapp/fenuimpo";

void hinweis(QWidget* parent, const KvoServices::MessageText& text)
{
    Hinweis(parent, text, QStringLiteral("Hinweis"));
}

QString onlineBankingAddress()
{
    return FenuIni().getString(QStringLiteral("OnlineBankingAdresse"), QStringLiteral("$TR(kontolupe)"));
}

// The case's bank bookings of the year as bookings of the import tree.
// A slot holds the case of that tree id (a case set aside in another slot
// for a while is still open).
bool anySlotHoldsCase(quint64 treeId)
{
    for (int slot = ProjektIndex::kDefaultSlot; slot < ProjektIndex::kSlotCount; ++slot) {
        const Steuer* steuer = GetSteuerPtr(ProjektIndex(slot));
        if (steuer && steuer->treeId() == treeId)
            return true;
    }
    return false;
}

HbsQifBuchungListe caseBankBookings()
{
    HbsQifBuchungListe list;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    auto* record = steuer ? dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path())) : nullptr;
    if (!record)
        return list;
    for (const KVO::Booking& booking : record->getBookings(false)) {
        if (booking.getInfoBookingType() == KVO::BookingStore::kInfoBookingType || booking.isAssigned())
            continue;
        HbsQifBuchung imported(12, HbsQifBuchung::kEuro);
        imported.setData(booking.getPerson(), booking.getDate(), booking.getAmount(),
                         booking.getPurpose().join(QLatin1Char(' ')), booking.getCategory(), booking.getAccountID(),
                         booking.getSource() + QLatin1Char('/') + booking.getID(), 0);
        list.append(imported);
    }
    return list;
}

} // namespace

vnImportTree* BookingImports::importTree()
{
    followCase();
    if (!m_window.d->importTree) {
        const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        m_window.d->importTreeCase = steuer ? steuer->treeId() : 0;
        m_window.d->importTree = new vnImportTree(vnImportTree::treeName());
        // The bookings a takeover took from this tree come back when it is
        // undone, and go again when it is redone.
        ImportTakeover::setOfferListener([window = QPointer<vnFhoMainWindow>(&m_window)](
                                             const HbsQifBuchungListe& offered, const QStringList& withdrawn) {
            if (window)
                BookingImports(*window).offerAgain(offered, withdrawn);
        });
    }
    return m_window.d->importTree;
}

void BookingImports::offerAgain(const HbsQifBuchungListe& offered, const QStringList& withdrawn)
{
    importTree()->offerAgain(offered);
    importTree()->remove(withdrawn);
    if (vnImportTreeDialog* dialog = m_window.d->importTreeDialog) {
        dialog->model()->addBookings(offered);
        dialog->model()->removeBookings(withdrawn);
    }
    vnDlgInfoThek::refreshBookingWidget();
    m_window.updateNumberOfUnassigendBookings();
}

bool BookingImports::existImportBuchungen() const
{
    return m_window.d->importTree && !m_window.d->importTree->isEmpty() && anySlotHoldsCase(m_window.d->importTreeCase);
}

void BookingImports::followCase()
{
    if (!m_window.d->importTree || anySlotHoldsCase(m_window.d->importTreeCase))
        return;
    vn_logInfo(QStringLiteral("Importierte Buchungen verworfen: ihr Fall ist nicht mehr geöffnet"));
    if (vnImportTreeDialog* dialog = m_window.d->importTreeDialog) {
        m_window.d->importTreeDialog = nullptr;
        dialog->close(false);
    }
    m_window.deleteImportTree();
    vnDlgInfoThek::refreshBookingWidget();
    m_window.updateNumberOfUnassigendBookings();
}

bool BookingImports::importXmlBuchungen(int id)
{
    QString description;
    int& state = m_window.d->importState;
    if (testImportDescription(id, description, state) == 0 || id != XmlBookings)
        return false;
    FenuIni ini;
    QString folder, file;
    splitLastFilePath(ini.getString(QStringLiteral("LastXMLFile")), folder, file);
    const QStringList files = vnFileDialog::getOpenFileNames(
        vnCommonApplication::appMainWidget(false), QStringLiteral("Bitte wählen Sie eine oder mehrere Dateien für den Import aus"),
        folder, QStringLiteral("XML-Buchungen (*.xml);;Alle Dateien (*)"));
    if (files.isEmpty())
        return true;
    // Every file counts: what each one read is merged, and one hint names
    // the files that gave nothing new.
    // Read into a copy of the window's tree, so that bookings it holds
    // already count as nothing new.
    vnImportTree local(*importTree());
    QStringList nothing, known, reasons;
    int readFiles = 0;
    for (const QString& path : files) {
        int flag = 1;
        QStringList errors;
        const int result = readImportFileXML(id, state, path, HbsQifBuchung::kEuro, flag, local, &errors);
        const QString name = QFileInfo(path).fileName();
        if (result > 0) {
            ++readFiles;
            ini.writeString(QStringLiteral("LastXMLFile"), path);
        } else if (result < 0) {
            known << name;
        } else {
            nothing << name;
            for (const QString& error : errors)
                reasons << QStringLiteral("%1, %2").arg(name, error);
        }
    }
    // One hint names the files that gave nothing, then those that gave
    // nothing new.
    KvoServices::MessageText text;
    if (!nothing.isEmpty()) {
        const KvoServices::MessageList names = KvoServices::MessageList::ofValues(nothing);
        const KvoServices::MessageList why = KvoServices::MessageList::ofValues(reasons);
        names.logUnshown(QStringLiteral("XML-Import: keine Daten"));
        why.logUnshown(QStringLiteral("XML-Import"));
        text = names.lines(QStringLiteral("Es konnten keine Daten eingelesen werden aus:"))
                   .followedBy(QStringLiteral("Bitte überprüfen Sie den Dateinamen/die Programmversion."));
        if (!why.isEmpty())
            text = text.followedBy(why.lines(), QStringLiteral("\n\n"));
    }
    if (!known.isEmpty()) {
        const KvoServices::MessageList names = KvoServices::MessageList::ofValues(known);
        names.logUnshown(QStringLiteral("XML-Import: keine neuen Daten"));
        text = text.followedBy(names.lines(QStringLiteral("Es konnten keine neuen Daten eingelesen werden aus:"))
                                   .followedBy(QStringLiteral("Bitte überprüfen Sie den Dateinamen/die "
                                                              "Programmversion.\nEs können aber eventuell vorher "
                                                              "eingelesene Daten angezeigt werden.")),
                               QStringLiteral("\n\n"));
    }
    if (!text.text().isEmpty())
        hinweis(&m_window, text);
    if (!local.isEmpty())
        importTree()->create(description, local);
    if (readFiles > 0)
        showImportTreeDialog(id);
    return true;
}

int BookingImports::showImportTreeDialog(int)
{
    vnImportTree* tree = importTree();
    vnImportTreeDialog*& dialog = m_window.d->importTreeDialog;
    if (dialog) {
        dialog->syncronizeTreeData(*tree);
        dialog->rebuildTree(*tree);
        dialog->show();
        dialog->raise();
    } else {
        FenuIni ini;
        const int times = ini.getInt(QStringLiteral("Times.ZuordnungsDialog"), 0);
        dialog = new vnImportTreeDialog(&m_window, makeImportTreeModel(&m_window, *tree));
        vnFhoMainWindow* window = &m_window;
        QObject::connect(dialog, &vnImportTreeDialog::bookingsTakenOver, window, [window](const QStringList& taken) {
            window->getImportTree()->remove(taken);
            vnDlgInfoThek::refreshBookingWidget();
            window->caseChangedOutsideForms();
        });
        dialog->show();
        dialog->raise();
        if (times == 0) {
            KvoServices::Message::message(
                dialog, QStringLiteral("Hinweis"),
                KvoServices::MessageText(QStringLiteral(
                    "Es wurde festgestellt, dass Sie den Dialog 'Zuordnung der Buchungen' zum ersten Mal benutzen. Sie "
                    "sollten sich die Hilfe zu diesem Dialog ansehen, um seine Bedienung kennen zu lernen. Drücken Sie "
                    "bitte dazu im Dialog auf den Hilfe-Button.")));
            ini.writeInt(QStringLiteral("Times.ZuordnungsDialog"), 1, true);
        }
    }
    if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_RIBBON")))
        vn_updateRibbonView();
    return 1;
}

int BookingImports::saveImportAsXml(int& id)
{
    if (!existImportBuchungen()) {
        hinweis(&m_window, KvoServices::MessageText(QStringLiteral(
                               "Sie haben noch keinen Import durchgeführt und können somit noch keine Buchungen abspeichern.")));
        return 0;
    }
    QString name;
    if (askImportXmlFileName(name, FenuIni().getString(QStringLiteral("LastXMLFile"))) == 0)
        return 0;
    QString error;
    const int written = writeImportFileXML(id, *importTree(), name, &error);
    if (written < 0)
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2"))
                            .arg(name)
                            .arg(error));
    return written;
}

bool BookingImports::importFromOtherPrograms(int id)
{
    switch (id) {
    case XmlBookings:
        importXmlBuchungen(id);
        break;
    case SaveAsXml:
        if (m_window.d->importTreeDialog)
            m_window.d->importTreeDialog->syncronizeTreeData(*importTree());
        saveImportAsXml(id);
        break;
    case ShowTree:
        showImportTreeDialog(id);
        break;
    default:
        return runImportWizzard(id) != 0;
    }
    return true;
}

int BookingImports::runImportWizzard(int id)
{
    switch (id) {
    case CsvBank:
        return csvOrExchange(id, 12, false);
    case CsvCash:
        return csvOrExchange(id, 2, false);
    case CsvCreditCard:
        return csvOrExchange(id, 1, false);
    case ExchangeFile:
        return csvOrExchange(id, 7, true);
    case Mt940:
        return finish(vnXDXWizzardDialog::start(&m_window, 5), id);
    case Camt053:
        return finish(vnXDXWizzardDialog::start(&m_window, 10), id);
    case OnlineBanking:
        return onlineBanking();
    case HomeFinance:
    case HomeFinanceClassicUsb:
    case HomeFinanceClassic:
    case HomeFinanceFolder:
        return homeFinance(id);
    default:
        return 0;
    }
}

int BookingImports::csvOrExchange(int id, int importType, bool exchange)
{
    HbsQifBuchungListe bookings;
    int result = exchange ? vnHBQWizzardDialog::start(&m_window, importType, bookings)
                          : vnCSVWizzardDialog::start(&m_window, importType, bookings);
    if (result > 0 && !KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        const ImportTypes::Info* info = ImportTypes::find(importType);
        addToImportTree(&m_window, *importTree(), QString::fromUtf8(info ? info->title : "Bankumsätze"), bookings);
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE) && !bookings.isEmpty()) {
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
        KontoDB* db = accounts ? accounts->bookkeeping() : nullptr;
        const qint64 next = getMaxKey(db, QStringLiteral("eurUmsatz")) + 1;
        QList<UmsatzSatz> records;
        convertHbsQif2STB(bookings, records, importType);
        QString error;
        if (!accounts)
            error = QStringLiteral("Die Buchhaltung des Falls ist nicht geöffnet.");
        else
            Umsatzuebernahme(*accounts).updateUmsatz(next, records, &error);
        if (!error.isEmpty()) {
            kvoMessageError(&m_window,
                            KvoServices::MessageText(
                                QStringLiteral("Die Bankumsätze konnten nicht gespeichert werden; es wurde nichts "
                                               "importiert.\n%1"))
                                .arg(error));
            return 0;
        }
        result = -result;
    }
    return finish(result, id);
}

int BookingImports::finish(int result, int id)
{
    if (result == 0)
        return 0;
    if (result > 0) {
        showImportTreeDialog(id);
        return result;
    }
    vn_logInfo(QStringLiteral("START: vn_umsatzUebernahme()"));
    vn_umsatzUebernahme(0, QString());
    vn_logInfo(QStringLiteral("END: vn_umsatzUebernahme()"));
    return result;
}

int BookingImports::onlineBanking()
{
    const bool offerChoice = KVO::Project::isModiActive(5)
                             && vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_STEUER_AUTOMATIK"))
                             && vn_execute(QStringLiteral("isEdit(Ad_[M]\\Sks0001_)")) == 0;
    if (offerChoice) {
        const QString address = vn_replaceMacroText(onlineBankingAddress());
        const int chosen = KvoServices::runSelectionMessage<int>(
            &m_window, QStringLiteral("Import aus ") + address,
            vn_replaceMacroText(QStringLiteral("Mit $TR(TOLMBANKING) haben Sie einen noch bequemeren Zugriff auf Ihre "
                                               "steuerlich relevanten Buchungen aus"))
                + QLatin1Char(' ') + address.toHtmlEscaped(),
            {KVO::SelectionMessageButton<int>(0, kvo_getPixmap(QStringLiteral("ICON_TOLM_BANKING"), 24, 0),
                                              vn_replaceMacroText(QStringLiteral("$TR(TOLMBANKING) nutzen (empfohlen)")),
                                              QString()),
             KVO::SelectionMessageButton<int>(1, kvo_getPixmap(QStringLiteral("ICON_VOR"), 24, 0),
                                              QStringLiteral("Alten Import nutzen"), QString())},
            KVO::DialogButton::Cancel, QString());
        if (chosen < 0)
            return 0;
        if (chosen == 0) {
            m_window.startBankingEinrichtung();
            return 0;
        }
    }
    if (!vn_importKontoLupe(&m_window)) {
        kvoMessageHinweis(&m_window,
                          KvoServices::MessageText(
                              QStringLiteral("Es konnten keine Buchungen für den angegebenen Zeitraum abgerufen werden.")),
                          false, QStringLiteral("Importergebnis"));
        return 0;
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        vn_umsatzUebernahme(0, QString());
    } else {
        importTree()->create(QStringLiteral("Bankbuchungen"), caseBankBookings());
        showImportTreeDialog(0);
    }
    return 0;
}

int BookingImports::homeFinanceTarget()
{
    vnOption* version = vnOptionsGlobal::getOption(QStringLiteral("ImportierenVonWelchemZY"));
    vnOption* usb = vnOptionsGlobal::getOption(QStringLiteral("ImportierenVomUSBStick"));
    QWidget* parent = m_window.isVisible() ? &m_window : nullptr;
    if (version && version->dontAskAgain()) {
        if (version->getData().toInt() != 101) {
            vnOptionsGlobal::updateList(version, false);
            return HomeFinance;
        }
        const int target = askUsbStickOption(parent, usb);
        if (target == 0)
            return 0;
        vnOptionsGlobal::updateList(usb, false);
        vnOptionsGlobal::updateList(version, false);
        return target;
    }
    KvoServices::SelectionMessage<int> box(
        parent, QStringLiteral("FENU Tesmar"),
        QStringLiteral("<p style=\"line-height:125%\">Aus welcher FENU Tesmar Version möchten Sie importieren?</p>"
                       "<p>Bitte wählen Sie:</p>"),
        {KVO::SelectionMessageButton<int>(
             0,
             kvo_getPixmap(vn_replaceMacroText(
                               QStringLiteral("$IF(isNUVVersion();DG_DATENUEBERNAHME_32;ICON_DATENUEBERNAHME%5Bn_s32%5D)")),
                           24, 0),
             QStringLiteral("FENU Tesmar<br>Version ab 2016 oder 2015 .NET"), QString()),
         KVO::SelectionMessageButton<int>(
             1, kvo_getPixmap(vn_replaceMacroText(QStringLiteral("$IF(isNUVVersion();DG_OEFFNEN_32;ICON_OEFFNEN%5Bn_s32%5D)")), 24, 0),
             QStringLiteral("FENU Tesmar - Klassik<br>Version bis 2014 oder 2015 Klassik"), QString())},
        KVO::DialogButton::Cancel, QString());
    box.setCheckBoxVisible(true);
    box.setCheckBoxChecked(false);
    box.setCheckBoxText(KvoServices::SelectionMessageDetails::replaceMacro(
        QStringLiteral("Diese Auswahl merken und nicht mehr anbieten")));
    box.exec();
    const int chosen = box.selectedValue();
    if (chosen < 0)
        return 0;
    int target = HomeFinance;
    if (chosen == 1) {
        target = askUsbStickOption(parent, usb);
        if (target == 0)
            return 0;
    }
    if (version) {
        version->setData(DatenTyp(chosen == 1 ? 101 : 1));
        version->setDontAskAgain(box.checkBoxIsChecked());
        version->write();
        vnOptionsGlobal::updateList(version, false);
    }
    return target;
}

int BookingImports::homeFinance(int)
{
    const int target = homeFinanceTarget();
    if (target == 0)
        return 0;
    int result = 0;
    const quint32 connection = m_window.property("BankverbindungID4TesMarImport").toUInt();
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        if (target == HomeFinance) {
            KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
            qint64 next = getMaxKey(accounts ? accounts->bookkeeping() : nullptr, QStringLiteral("eurUmsatz")) + 1;
            int importType = 3;
            QList<UmsatzSatz> transactions;
            result = Fdx4WizzardDlg::start(&m_window, importType, next, &transactions);
            if (!transactions.isEmpty() && accounts) {
                vn_logInfo(QStringLiteral("START: KontoGlobal::updateUmsatz"));
                QString error;
                Umsatzuebernahme(*accounts).updateUmsatz(next, transactions, &error);
                vn_logInfo(QStringLiteral("END: KontoGlobal::updateUmsatz"));
                if (!error.isEmpty()) {
                    kvoMessageError(&m_window, KvoServices::MessageText(QStringLiteral(
                                                   "Die Bankumsätze konnten nicht gespeichert werden; es wurde nichts "
                                                   "importiert.\n%1"))
                                                   .arg(error));
                    result = 0;
                } else {
                    result = -result;
                }
            }
        } else {
            QString home, second;
            int version = 0;
            const bool found = getHomeBankingHomePath(home, 3, second, version) != 0;
            if (target == HomeFinanceClassicUsb && found && version >= 3) {
                vnFDX3Dlg dialog(vnCommonApplication::appMainWidget(false), QString(), second, home, connection);
                dialog.exec();
            } else if (target == HomeFinanceClassic) {
                vnFDX3Dlg dialog(vnCommonApplication::appMainWidget(false), QString(), QString(), QString(), connection);
                dialog.exec();
            } else {
                hinweis(&m_window, KvoServices::MessageText(QStringLiteral(
                                       "Die Daten von FENU Tesmar - Klassik wurden nicht gefunden. Gesucht wurde im "
                                       "Ordner:\n%1"))
                                       .arg(QDir::toNativeSeparators(home)));
            }
        }
    } else if (target == HomeFinanceClassicUsb) {
        result = vnXDXWizzardDialog::start(&m_window, 4);
    } else if (target == HomeFinanceClassic) {
        result = vnXDXWizzardDialog::start(&m_window, 3);
    } else {
        int importType = 3;
        qint64 next = 0;
        result = Fdx4WizzardDlg::start(&m_window, importType, next, nullptr);
    }
    m_window.setProperty("BankverbindungID4TesMarImport", QString::number(0));
    return finish(result, target);
}

int askImportXmlFileName(QString& name, const QString& start)
{
    for (;;) {
        name = vnFileDialog::getSaveFileName(vnCommonApplication::appMainWidget(false),
                                             vn_replaceMacroText(QStringLiteral("$TR(Speichern unter)")), start,
                                             QStringLiteral("*.xml"));
        if (name.isEmpty())
            return 0;
        if (!name.contains(QLatin1String(".xml")))
            name += QLatin1String(".xml");
        if (KvoServices::refuseOpenCaseFile(vnCommonApplication::appMainWidget(false), name))
            continue;
        if (!QFileInfo::exists(name))
            return 1;
        const vnError question(vnCommonApplication::appMainWidget(false),
                               KvoServices::MessageText(
                                   QStringLiteral("Datei [%1] existiert schon.\nWollen Sie diese wirklich überschreiben?"))
                                   .arg(name),
                               false, QStringLiteral("Achtung"), 0x2004);
        if (question.isYes())
            return 1;
    }
}

bool splitLastFilePath(const QString& path, QString& folder, QString& file)
{
    if (path.isNull()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return false;
    }
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    folder = cut < 0 ? QString() : path.left(cut);
    file = path;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        QDir::setCurrent(folder);
        return true;
    }
    return false;
}

int readPrivatImportDump(HbsQifBuchungListe& list)
{
    // The receipt collector hands its receipts over in this option; without
    // any the user learns why nothing came.
    const auto nothingHandedOver = [] {
        hinweis(vnCommonApplication::appMainWidget(false),
                QStringLiteral("Der Belegsammler hat keine Belege übergeben."));
        return 0;
    };
    vnOption* dump = vnOptionsGlobal::getOption(QStringLiteral("PrivatImportDump"), QStringLiteral("Private"));
    if (!dump || dump->data().getTyp() != DatenTyp::Table)
        return nothingHandedOver();
    const TabListeSum table = dump->data().toTable();
    auto isEmpty = [](const Zeile& row) {
        return std::all_of(row.cells().cbegin(), row.cells().cend(), [](const DatenTyp& c) { return c.isEmptyValue(); });
    };
    int filled = 0;
    for (int i = 0; i < table.getNumRows(); ++i)
        filled += isEmpty(table.zeile(i)) ? 0 : 1;
    if (filled == 0)
        return nothingHandedOver();
    const int rows = table.getNumRows();
    QStringList problems;
    if (rows != dump->property(QStringLiteral("IMPORT_DUMP_COUNT")).toInt()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("anz == o->property( \"IMPORT_DUMP_COUNT\" ).toInt()"));
        problems << QStringLiteral("Die Belegsammlung meldet %1 Zeilen, enthält aber %2.")
                        .arg(dump->property(QStringLiteral("IMPORT_DUMP_COUNT")).toInt())
                        .arg(rows);
    }
    HbsQifBuchungListe read;
    for (int i = 0; i < rows; ++i) {
        const Zeile row = table.zeile(i);
        if (isEmpty(row))
            continue;
        QString category = row.data(0).toQString();
        if (category.isEmpty()) {
            category = QStringLiteral("Ohne Kategorie");
        } else {
            const QStringList parts = category.split(QLatin1Char(':'), Qt::SkipEmptyParts);
            category = parts.size() > 1 ? parts.at(0).trimmed() + QLatin1Char(':') + parts.at(1).trimmed()
                                        : parts.value(0).trimmed();
        }
        bool ok = false;
        const double euro = row.data(3).toDouble(&ok);
        HbsQifBuchung booking(0, HbsQifBuchung::kEuro);
        booking.init(1, 0);
        booking.setData(category, row.data(1).toDate(), ok ? EuroType(euro) : EuroType::null, row.data(2).toQString(),
                        category, QString(), QString(), 0);
        if (booking.isValid())
            read.append(booking);
        else
            problems << QStringLiteral("Zeile %1 ist keine gültige Buchung.").arg(i + 1);
    }
    // A dump that does not add up is kept whole for a later try: nothing of
    // it is imported.
    if (!problems.isEmpty()) {
        const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(problems);
        lines.logUnshown(QStringLiteral("Belegsammlung"));
        hinweis(vnCommonApplication::appMainWidget(false),
                lines.lines(QStringLiteral("Die Belegsammlung wurde nicht importiert und bleibt erhalten:")));
        return 0;
    }
    list.append(read);
    // Consumed for good: the next start must not bring the receipts again.
    dump->setData(DatenTyp::table(TabListeSum()));
    dump->setProperty(QStringLiteral("IMPORT_DUMP_COUNT"), 0);
    dump->write();
    return read.size();
}

int askUsbStickOption(QWidget* parent, vnOption* option)
{
    if (option && option->dontAskAgain())
        return option->isActive() ? BookingImports::HomeFinanceClassicUsb : BookingImports::HomeFinanceClassic;
    const vnOptionBoxGlobal box(parent, option, vnOptionsGlobal::getOptionUI(QStringLiteral("ImportierenVomUSBStick"))->getQuestion(),
                                false, vnOptionBoxBase::Yes | vnOptionBoxBase::No | vnOptionBoxBase::Cancel
                                           | vnOptionBoxBase::DontAskAgain);
    if (box.isCancel())
        return 0;
    return box.isYes() ? BookingImports::HomeFinanceClassicUsb : BookingImports::HomeFinanceClassic;
}

void vnFhoMainWindow::fetchOnlineBankingAfterLoad()
{
    // After a load the bank turnovers are refreshed without a box.
    if (!vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_EUE_ONLINEBANKING"))
        || !KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        return;
    QString message;
    Bank001::getAllPelmoranzUmsaetze(message);
    vn_logInfo(QStringLiteral("Online-Banking nach dem Laden: %1").arg(message));
}

vnImportTree* vnFhoMainWindow::getImportTree()
{
    return BookingImports(*this).importTree();
}

bool vnFhoMainWindow::existImportBuchungen()
{
    return BookingImports(*this).existImportBuchungen();
}

bool vnFhoMainWindow::importXmlBuchungen(int id)
{
    return BookingImports(*this).importXmlBuchungen(id);
}

int vnFhoMainWindow::showImportTreeDialog(int id)
{
    return BookingImports(*this).showImportTreeDialog(id);
}

int vnFhoMainWindow::saveImportAsXml(int& id)
{
    return BookingImports(*this).saveImportAsXml(id);
}

int vnFhoMainWindow::runImportWizzard(int id)
{
    return BookingImports(*this).runImportWizzard(id);
}

void vnFhoMainWindow::importFromOtherPrograms(int id)
{
    ProgramImports(*this).importFromOtherPrograms(id);
}

void vnFhoMainWindow::runZusatzmodulImport(int id)
{
    ProgramImports(*this).runZusatzmodulImport(id);
}

void vnFhoMainWindow::slotImportFromEst(int id)
{
    ProgramImports(*this).slotImportFromEst(id);
}

void vnFhoMainWindow::importEurTeil()
{
    ProgramImports(*this).importEurTeil();
}

void vnFhoMainWindow::exportBuchungenToCSV(int)
{
    BookingsCsv::exportBuchungenAsCSV(this, ProjektIndex::activeIndex());
}
