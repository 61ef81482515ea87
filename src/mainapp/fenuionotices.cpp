#include "mainapp/fenuionotices.h"

#include "base/files/wholefilewriter.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/text/checkedreader.h"
#include "elster/api/steuerbescheid.h"
#include "elster/filing/elsterfiling.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "interview/personenlist.h"
#include "kvoservices/files/opencasefile.h"

#include <QFile>
#include <QTextCodec>

namespace {

// The log names this source "mainapp/fenuio" on purpose, unlike its file: the
// log keeps the source names its readers filter by.
const char* const kSource = "mainapp/fenuio";
const QString kError = QStringLiteral("Fehler");
const QString kHint = QStringLiteral("Hinweis");

KvoServices::MessageText withFile(const QString& text, const QString& path)
{
    return KvoServices::MessageText(text).arg(path);
}

// The whole file, or a null array after the file's error was shown.
QByteArray readFile(QWidget* parent, const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        kvoMessageError(parent, withFile(QStringLiteral("Datei ist nicht vorhanden. [Datei:%1]"), path), false, kError);
        return QByteArray();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        kvoMessageError(parent, withFile(QStringLiteral("Datei konnte leider nicht lesend geladen werden. [Datei:%1]"), path),
                        false, kError);
        return QByteArray();
    }
    // A notice, as a record or as JSON, is far smaller.
    constexpr qint64 kMaxBytes = ElsterAPI::Steuerbescheid::kMaxJsonBytes;
    QByteArray content = file.read(kMaxBytes + 1);
    if (content.size() > kMaxBytes) {
        kvoMessageError(parent,
                        KvoServices::MessageText(QStringLiteral("%1"))
                            .arg(KvoPlatformApi::CheckedReader::tooLarge(kMaxBytes))
                            .withFileName(path),
                        false, kError);
        return QByteArray();
    }
    // An empty file is read all the same (and refused by its parser).
    return content.isNull() ? QByteArray("") : content;
}

QString systemText(const QByteArray& bytes)
{
    return QTextCodec::codecForLocale()->toUnicode(bytes);
}

// The taxpayer's notice list of the active case, made when missing; null
// (after the assertion) when it cannot be had.
ElsterBDSListe_* taxpayerList(int line)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    ElsterBDSListe_* list = steuer ? steuer->Losst()->GetElsterBDSListe(0) : nullptr;
    if (!list && steuer) {
        list = steuer->Losst()->GetDB(Losst_::listPath(0), true);
        if (list)
            list->setBesitzer(1);
    }
    if (!list)
        kvo_logAssert(kSource, line, QStringLiteral("bdsliste ElsterBDSListe_ sollte vorhanden sein"));
    return list;
}

bool store(const ElsterAPI::Steuerbescheid& notice, int line)
{
    ElsterBDSListe_* list = taxpayerList(line);
    return list && list->append(new ElsterBDS(notice));
}

} // namespace

QByteArray NoticeFiles::chooseAndRead(const QString& caption, const QString& filter, QString* chosen)
{
    const QString path = vnFileDialog::getOpenFileName(m_parent, caption, QString(), filter);
    if (chosen)
        *chosen = path;
    return path.isEmpty() ? QByteArray() : readFile(m_parent, path);
}

void NoticeFiles::storeAndTell(const ElsterAPI::Steuerbescheid& notice, int line, const QString& failure,
                               const QString& success)
{
    if (store(notice, line)) {
        // An older notice that comes later is kept, but the newer one stays
        // the one the check compares.
        const ElsterBDSListe_* list = taxpayerList(line);
        const ElsterBDS* current = list ? list->GetAktuellerBescheid() : nullptr;
        if (current && current->getBescheiddatum() > notice.getBescheiddatum())
            kvoMessageHinweis(m_parent,
                              KvoServices::MessageText(success + QStringLiteral(" Er ist älter als der Bescheid vom %1, "
                                                                                "der für die Bescheidprüfung maßgeblich "
                                                                                "bleibt."))
                                  .arg(current->getBescheiddatum().toString(QStringLiteral("dd.MM.yyyy"))),
                              false, kHint);
        else
            kvoMessageHinweis(m_parent, KvoServices::MessageText(success), false, kHint);
    } else
        kvoMessageError(m_parent, KvoServices::MessageText(failure), false, kError);
}

void NoticeFiles::importRecordFile()
{
    QString path;
    // The file dialog separates a filter's patterns by blanks; "*.00n;*.*"
    // would be one pattern that lists no file.
    const QByteArray bytes = chooseAndRead(QStringLiteral("ElsterBescheidDatensatz importieren ..."),
                                           QStringLiteral("*.00n *.*"), &path);
    if (bytes.isNull())
        return;
    ElsterAPI::Error error;
    ElsterAPI::SteuerbescheidData data = ElsterAPI::SteuerbescheidData::fromString(systemText(bytes), &error);
    if (!error.isEmpty()) {
        error.reset();
        data = ElsterAPI::SteuerbescheidData::fromString(QString::fromUtf8(bytes), &error);
    }
    // A record that did not parse is no notice: it is not stored.
    if (!error.isEmpty()) {
        const QString reason = ElsterAPI::ErrorHelper::getInfo(error).getText();
        kvoMessageError(m_parent, KvoServices::MessageText(QStringLiteral("%1")).arg(reason).withFileName(path), false,
                        kError);
        return;
    }
    storeAndTell(ElsterAPI::Steuerbescheid(
                     data, ElsterAPI::SteuerbescheidInfo(QStringLiteral("Datei"), QDateTime::currentDateTime()),
                     ElsterAPI::MetaData(), error),
                 1459, QStringLiteral("Der Import des ELSTER-Bescheiddatensatzes war fehlerhaft."),
                 QStringLiteral("ELSTER-Bescheiddatensatz wurde erfolgreich importiert."));
}

void NoticeFiles::importJsonFile()
{
    QString path;
    const QByteArray bytes = chooseAndRead(QStringLiteral("Steuerbescheid-JSON importieren ..."),
                                           QStringLiteral("*.json *.*"), &path);
    if (bytes.isNull())
        return;
    QJsonParseError error;
    ElsterAPI::Steuerbescheid notice = ElsterAPI::Steuerbescheid::fromJson(QString::fromUtf8(bytes), &error);
    if (error.error != QJsonParseError::NoError)
        notice = ElsterAPI::Steuerbescheid::fromJson(systemText(bytes), &error);
    if (error.error != QJsonParseError::NoError) {
        kvoMessageError(m_parent, KvoServices::MessageText(QStringLiteral("%1")).arg(error.errorString()).withFileName(path),
                        false, kError);
        return;
    }
    storeAndTell(notice, 1338, QStringLiteral("Der Import des Steuerbescheid-JSON hat Fehler verursacht."),
                 QStringLiteral("Steuerbescheid-JSON wurde erfolgreich importiert."));
}

void NoticeFiles::exportJsonFile()
{
    const QString path = vnFileDialog::getSaveFileName(m_parent, QStringLiteral("Steuerbescheid-JSON exportieren ..."),
                                                       QString(), QStringLiteral("*.json"));
    if (path.isEmpty())
        return;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const ElsterBDSListe_* list = steuer ? steuer->Losst()->GetElsterBDSListe(0) : nullptr;
    const ElsterBDS* current = list ? list->GetAktuellerBescheid() : nullptr;
    if (!current) {
        kvoMessageHinweis(m_parent, KvoServices::MessageText(QStringLiteral("Kein Steuerbescheid verfügbar.")), false,
                          kHint);
        return;
    }
    writeJson(path, current->getSteuerbescheid().toJson(QJsonDocument::Indented),
              QStringLiteral("Steuerbescheid-JSON wurde erfolgreich exportiert."));
}

void NoticeFiles::exportReturnJson()
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    const PersonenList* persons = PN(slot, 0);
    // Spouses who file apart: the taxpayer's return, as the preview shows it first.
    const bool separate = persons && persons->getBeideErklaerungenAbgabe();
    const int owner = separate ? 1 : 3;
    const kvoElsterJahressteuerData data(slot, owner, kvoElsterJahressteuerData::formsWithData(slot, owner), false,
                                         false, true, separate, ElsterAPI::SteuerbescheidRequest(false));
    if (data.isEmpty()) {
        kvoMessageHinweis(m_parent,
                          KvoServices::MessageText(QStringLiteral(
                              "Die Erklärung enthält noch kein Formular mit Angaben; es gibt nichts zu exportieren.")),
                          false, kHint);
        return;
    }
    const QString path = vnFileDialog::getSaveFileName(m_parent, QStringLiteral("ELSTER-Daten als JSON exportieren ..."),
                                                       data.fileBaseName() + QStringLiteral(".json"),
                                                       QStringLiteral("*.json"));
    if (path.isEmpty())
        return;
    writeJson(path, ElsterFiling::returnJson(data), QStringLiteral("Die ELSTER-Daten der Erklärung wurden gespeichert."));
}

// Written beside the file and put in its place once whole on disk, so that
// an existing file is never left half written (the log says why a write
// failed); never over an open case.
void NoticeFiles::writeJson(const QString& path, const QByteArray& json, const QString& success)
{
    if (KvoServices::refuseOpenCaseFile(m_parent, path))
        return;
    KvoPlatformApi::WholeFileWriter file(path);
    if (!file.open()) {
        kvoMessageError(m_parent,
                        withFile(QStringLiteral("Datei konnte leider nicht zum Schreiben geöffnet werden. [Datei:%1]"), path)
                            .followedBy(KvoServices::MessageText(file.errorText())),
                        false, kError);
        return;
    }
    if (!file.write(json) || !file.commit()) {
        kvoMessageError(m_parent,
                        withFile(QStringLiteral("Datei wurde leider nicht erzeugt. [Datei:%1]"), path)
                            .followedBy(KvoServices::MessageText(file.errorText())),
                        false, kError);
        return;
    }
    kvoMessageHinweis(m_parent, KvoServices::MessageText(success), false, kHint);
}
