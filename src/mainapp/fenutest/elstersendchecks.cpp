#include "mainapp/fenutest/elstersendchecks.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/history/prt.h"
#include "gui/print/epa.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString kSendPrefix = QStringLiteral("kvoElsterTaxCore::send() ");

// The largest compressed size of each document kind in KB, in the ELSTER
// package and in the forms package (0: not examined there).
struct SizeLimit
{
    int kind;
    int elster;
    int forms;
};
constexpr SizeLimit kLimits[] = {
    {kvoAbgabeDaten::Begleitschreiben, 30, 30},
    {kvoAbgabeDaten::ElsterDokument, 45, 0},
    {kvoAbgabeDaten::Anlagen, 450, 1650},
    {kvoAbgabeDaten::Sendebericht, 20, 0},
    {kvoAbgabeDaten::FormulareEigeneUnterlagen, 90, 90},
    {kvoAbgabeDaten::Steuerberechnung, 185, 180},
};

enum class Package { Elster, Forms };

int limitOf(int kind, Package package)
{
    for (const SizeLimit& limit : kLimits) {
        if (limit.kind == kind)
            return package == Package::Elster ? limit.elster : limit.forms;
    }
    return 0;
}

// The size check of one document: the error (its placeholders after those
// already filled take the size and the limit) when it is too large, and
// always the info line with the size.
void checkSize(const QByteArray& content, int limit, const QString& tooLarge, const QString& sizeLine)
{
    const int size = qCompress(content).size() / 1024;
    if (size > limit)
        vn_logError(QString(tooLarge).arg(size).arg(limit));
    vn_logInfo(QString(sizeLine).arg(size));
}

// A document of the package: an error when it is missing (when a text for
// that is given), else its size check.
void checkDocument(const kvoAbgabeDaten& abgabe, int kind, int index, Package package, const QString& missing,
                   const QString& tooLarge, const QString& sizeLine)
{
    if (!abgabe.hasFile(kind, index)) {
        if (!missing.isEmpty())
            vn_logError(missing);
        return;
    }
    checkSize(abgabe.getFile(kind, index), limitOf(kind, package), tooLarge, sizeLine);
}

QByteArray readKeyFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(kvoAbgabeDaten::kMaxFileBytes);
}

// The stored key file against the reception's key data and the file at the
// key's path.
void checkKeyFile(const kvoAbgabeDaten& abgabe, int kind, const QByteArray& answered, const QString& path,
                  const QString& name)
{
    if (!abgabe.hasFile(kind, 0)) {
        vn_logError(kSendPrefix + QStringLiteral("kvoAbgabeDaten::%1 SteuerBescheid-Schlüssel fehlt.").arg(name));
        return;
    }
    const QByteArray stored = abgabe.getFile(kind, 0);
    const QByteArray onDisk = readKeyFile(path);
    if (QString::fromLocal8Bit(stored) != QString::fromLocal8Bit(onDisk) || stored != answered)
        vn_logError(kSendPrefix
                    + QStringLiteral("kvoAbgabeDaten::%1 SteuerBescheid-Schlüssel unterschiedlich.").arg(name));
}

void checkSubmission(const kvoAbgabeDaten& abgabe, const kvoElsterJahressteuerItem& item)
{
    if (abgabe.getSteuerBescheidEmail() != elsterTestNoticeAddress())
        vn_logError(kSendPrefix + QStringLiteral("kvoAbgabeDaten::SteuerBescheid-Email unterschiedlich."));
    const ElsterAPI::SteuerbescheidKey key = item.getSendingResponse().getSteuerbescheidKey();
    const QString pin = abgabe.getSteuerBescheidPIN();
    if (pin.isEmpty())
        vn_logError(kSendPrefix + QStringLiteral("kvoAbgabeDaten::SteuerBescheid-PIN ist leer."));
    else if (pin != key.getPIN() && pin != item.getSteuerbescheidRequest().getPIN())
        vn_logError(kSendPrefix + QStringLiteral("kvoAbgabeDaten::SteuerBescheid-PIN unterschiedlich."));
    checkKeyFile(abgabe, kvoAbgabeDaten::BescheidSchluesselPrivat, key.getPrivateKeyFileData(),
                 key.getPrivateKeyPath(), QStringLiteral("privater"));
    checkKeyFile(abgabe, kvoAbgabeDaten::BescheidSchluesselOeffentlich, key.getPublicKeyFileData(),
                 key.getPublicKeyPath(), QStringLiteral("öffentlicher"));
}

// A "Printer" option changed for the check and put back when it ends.
class KeptPrinterOption
{
public:
    explicit KeptPrinterOption(const QString& key)
        : m_key(key), m_value(vnOptionsGlobal::getOptionData(key, OptionSection::Printer))
    {
    }
    ~KeptPrinterOption() { set(m_value); }
    KeptPrinterOption(const KeptPrinterOption&) = delete;
    KeptPrinterOption& operator=(const KeptPrinterOption&) = delete;
    void set(const DatenTyp& value) const { vnOptionsGlobal::updateOptionData(value, m_key, OptionSection::Printer); }
    const DatenTyp& kept() const { return m_value; }

private:
    QString m_key;
    DatenTyp m_value;
};

void checkElsterPackage(Prt_& prt, BesitzerType besitzer, int itemCount, bool withComputation)
{
    const kvoAbgabeDaten abgabe = prt.getLastAbgabe(kvoAbgabeDaten::ElsterVersand, besitzer);
    if (abgabe.isEmpty()) {
        vn_logError(QStringLiteral("Elster-kvoAbgabeDaten ist leer."));
        return;
    }
    const QString tooLargeIndexed =
        QStringLiteral("Elster-Druckpaket-%1 Nr. %2: : Speichergröße %3 KB übersteigt maximum von %4 KB in "
                       "Abgabeliste des Projektfalls.");
    for (int n = 0; n < itemCount; ++n) {
        for (const auto& document : {qMakePair(int(kvoAbgabeDaten::ElsterDokument), QStringLiteral("ElsterHauptvordruck")),
                                     qMakePair(int(kvoAbgabeDaten::Sendebericht), QStringLiteral("ElsterSendebericht"))}) {
            checkDocument(abgabe, document.first, n, Package::Elster,
                          QStringLiteral("Elster-Druckpaket-%1 Nr. %2 nicht vorhanden.").arg(document.second).arg(n),
                          QString(tooLargeIndexed).arg(document.second).arg(n),
                          QStringLiteral("Elster-Druckpaket-%1-Größe: %2 KB .").arg(document.second, QStringLiteral("%1")));
        }
    }
    if (withComputation)
        checkDocument(abgabe, kvoAbgabeDaten::Steuerberechnung, 0, Package::Elster,
                      QStringLiteral("Elster-Druckpaket-SteuerberechnungSteuerpflichtiger nicht vorhanden."),
                      QStringLiteral("Elster-Druckpaket-SteuerberechnungSteuerpflichtiger: Speichergröße %2 KB "
                                     "übersteigt maximum von %3 KB in Abgabeliste des Projektfalls."),
                      QStringLiteral("Elster-Druckpaket-SteuerberechnungSteuerpflichtiger-Größe: %1 KB ."));
    for (const auto& document : {qMakePair(int(kvoAbgabeDaten::Anlagen), QStringLiteral("FormulareUndAnlagen")),
                                 qMakePair(int(kvoAbgabeDaten::FormulareEigeneUnterlagen),
                                           QStringLiteral("FormulareUndAnlagenEigeneUnterlagen")),
                                 qMakePair(int(kvoAbgabeDaten::Begleitschreiben), QStringLiteral("Begleitschreiben"))}) {
        checkDocument(abgabe, document.first, 0, Package::Elster, QString(),
                      QStringLiteral("Elster-Druckpaket-%1: Speichergröße %2 KB übersteigt maximum von %3 KB in "
                                     "Abgabeliste des Projektfalls.")
                          .arg(document.second, QStringLiteral("%1"), QStringLiteral("%2")),
                      QStringLiteral("Elster-Druckpaket-%1-Größe: %2 KB .").arg(document.second, QStringLiteral("%1")));
    }
}

void checkFormsPackage(const kvoAbgabeDaten& abgabe, bool withComputation)
{
    if (abgabe.isEmpty()) {
        vn_logError(QStringLiteral("Formulare-kvoAbgabeDaten ist leer."));
        return;
    }
    checkDocument(abgabe, kvoAbgabeDaten::Anlagen, 0, Package::Forms,
                  QStringLiteral("Formulare-Druckpaket-FormulareUndAnlagen nicht vorhanden."),
                  QStringLiteral("Formulare-Druckpaket-FormulareUndAnlagen: Speichergröße %1 KB übersteigt maximum "
                                 "von %2 KB in Abgabeliste des Projektfalls."),
                  QStringLiteral("Formulare-Druckpaket-FormulareUndAnlagen-Größe: %1 KB ."));
    checkDocument(abgabe, kvoAbgabeDaten::Begleitschreiben, 0, Package::Forms,
                  QStringLiteral("Formulare-Druckpaket-Begleitschreiben nicht vorhanden."),
                  QStringLiteral("Formulare-Druckpaket-Begleitschreiben: Speichergröße %1 KB übersteigt maximum von "
                                 "%2 KB in Abgabeliste des Projektfalls."),
                  QStringLiteral("Formulare-Druckpaket-Begleitschreiben-Größe: %1 KB ."));
    if (withComputation)
        checkDocument(abgabe, kvoAbgabeDaten::Steuerberechnung, 0, Package::Forms,
                      QStringLiteral("Formulare-Druckpaket-SteuerberechnungSteuerpflichtiger nicht vorhanden."),
                      QStringLiteral("Druckpaket-SteuerberechnungSteuerpflichtiger: Speichergröße %1 KB übersteigt "
                                     "maximum von %2 KB in Abgabeliste des Projektfalls.."),
                      QStringLiteral("Formulare-Druckpaket-SteuerberechnungSteuerpflichtiger-Größe: %1 KB ."));
    checkDocument(abgabe, kvoAbgabeDaten::FormulareEigeneUnterlagen, 0, Package::Forms, QString(),
                  QStringLiteral("Formulare-Druckpaket-FormulareUndAnlagenEigeneUnterlagen: Speichergröße %1 KB "
                                 "übersteigt maximum von %2 KB in Abgabeliste des Projektfalls.)."),
                  QStringLiteral("Formulare-Druckpaket-FormulareUndAnlagenEigeneUnterlagen-Größe: %1 KB ."));
}

// The form contents of the active case's print information; null without.
FormularTypeBase* printableContent()
{
    vnCommonMainWindow* window = vn_getCommonMainWindow();
    ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr;
    EPA_* info = controller ? controller->getPrintInfo() : nullptr;
    return info ? info->getFInhalt(false) : nullptr;
}

} // namespace

QString elsterTestNoticeAddress()
{
    return harnessSetting(QStringLiteral("TestBescheidEmail"), QStringLiteral("steuerbescheid-test@fenu.invalid"));
}

QString elsterTestCertificatePin()
{
    return harnessSetting(QStringLiteral("TestZertifikatPIN"), QStringLiteral("123456"));
}

void checkElsterSendResult(const kvoAbgabeDaten& abgabe, const QList<kvoElsterJahressteuerItem>& items)
{
    for (int i = 0; i < items.size(); ++i) {
        const kvoElsterJahressteuerItem& item = items.at(i);
        const ElsterAPI::SendingResponseData response = item.getSendingResponse();
        if (!QFileInfo::exists(response.getPDFPath()))
            vn_logError(kSendPrefix
                        + QStringLiteral("PDF für %2 nicht gefunden [%1].")
                              .arg(response.getPDFPath(), response.getPDFDisplayName()));
        if (!QFileInfo::exists(item.getSendeberichtPath()))
            vn_logError(kSendPrefix
                        + QStringLiteral("PDF für Sendebericht - %2 nicht gefunden [%1].")
                              .arg(item.getSendeberichtPath(), response.getPDFDisplayName()));
        if (i > 0)
            continue;
        if (abgabe.isEmpty())
            vn_logError(kSendPrefix + QStringLiteral("kvoAbgabeDaten ist leer."));
        else
            checkSubmission(abgabe, item);
    }
    if (!abgabe.isEmpty() && abgabe.getElsterBescheidRueck() && abgabe.getBescheidZertifikatType() == 0)
        vn_logError(kSendPrefix + QStringLiteral("kvoAbgabeDaten::getBescheidZertifikatType nicht gesetzt."));
}

void checkElsterPrintPackage(kvoElsterPrintResult* printed, BesitzerType besitzer,
                             const QList<kvoElsterJahressteuerItem>& items)
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return;
    Prt_& prt = *steuer->Prt();
    const int type = items.isEmpty() ? 0 : items.first().getDataType();
    const bool withComputation = items.isEmpty() || (type != 2 && type != 7 && type != 8);

    const KeptPrinterOption ownCopy(OptionKey::AusdruckEigeneUnterlagen);
    if (withComputation)
        ownCopy.set(DatenTyp(true));

    if (std::unique_ptr<vnFviewTreeNode> tree = printed ? printed->takeFviewTree() : nullptr) {
        tree->setSelected(true);
        kvoAbgabeDaten filing = prt.getLastAbgabe(kvoAbgabeDaten::ElsterVersand, besitzer);
        // Nothing is made up for a filing that is not there.
        if (!filing.isEmpty()) {
            filing.addAkteEigeneUnterlagen(*tree, slot);
            prt.update(filing, besitzer);
        }
        tree.reset();
        checkElsterPackage(prt, besitzer, items.size(), withComputation);
    }

    const KeptPrinterOption filingKind(OptionKey::Abgabeart);
    filingKind.set(DatenTyp(1u));
    const std::unique_ptr<vnFviewTreeNode> forms(vn_buildAndInitFviewTree(printableContent()));
    kvoAbgabeDaten print = prt.getLastAbgabe(kvoAbgabeDaten::Druck, besitzer);
    print.setVorgangstyp(kvoAbgabeDaten::Druck);
    print.setBesitzer(besitzer);
    if (forms) {
        forms->setSelected(true);
        print.addAkteEigeneUnterlagen(*forms, slot);
        print.addAkteFinanzamt(*forms, slot);
    }
    prt.update(print, besitzer);
    checkFormsPackage(prt.getLastAbgabe(kvoAbgabeDaten::Druck, besitzer), withComputation);
}
