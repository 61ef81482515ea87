#include "steuer/qlhwebportal/qlhwebportal.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/text/checkedreader.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/dialogs/vnlogin.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/credentials/credentialstore.h"
#include "kvoservices/cursor/waitcursor.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>
#include <QTextCodec>
#include <QTime>

using KvoPlatformApi::CheckedReader;
using KvoPlatformApi::UserFile;

namespace {

KVO_QlhWebPortal::TimeLimits& limits()
{
    static KVO_QlhWebPortal::TimeLimits current;
    return current;
}

const QString kLoginKey = QStringLiteral("LoginQLHWebportal");
const QString kSaveLoginKey = QStringLiteral("SaveLoginQLHWebportal");
const QString kPasswordKey = QStringLiteral("PasswordQLHWebportal");

QTextCodec* windows1252() { return QTextCodec::codecForName("Windows-1252"); }

QString exchangeFile(const QString& name)
{
    return QDir::toNativeSeparators(KVO_ApplicationDirectories::getWriteableHomeDir() + name);
}

// The error elements of an answer: the "ERROR" text first, then each "Msg"
// of the first "Err", one per line. False when there was one.
bool readErrors(const QDomDocument& answer, QString* error)
{
    bool ok = true;
    const QDomElement portalError = answer.elementsByTagName(QStringLiteral("ERROR")).item(0).toElement();
    if (!portalError.isNull()) {
        *error = portalError.text();
        ok = false;
    }
    const QDomElement err = answer.elementsByTagName(QStringLiteral("Err")).item(0).toElement();
    if (err.isNull())
        return ok;
    const QDomNodeList messages = err.elementsByTagName(QStringLiteral("Msg"));
    for (int i = 0; i < messages.size(); ++i) {
        if (!error->isEmpty())
            *error += QLatin1Char('\n');
        *error += messages.item(i).toElement().text();
        ok = false;
    }
    return ok;
}

} // namespace

bool KVO_QlhWebPortal::login()
{
    const QString section = OptionSection::Private;
    if (vnOptionsGlobal::getOption(kLoginKey, section))
        m_login = vnOptionsGlobal::getOptionData(kLoginKey, section).toQString();
    KvoServices::CredentialStore& store = KvoServices::CredentialStore::current();
    if (const std::optional<QString> saved = store.read(kPasswordKey))
        m_password = *saved;
    int save = vnOptionsGlobal::getOptionData(kSaveLoginKey, section).toInt();

    if (getLogin(vnCommonApplication::commonMainWidget(), m_login, m_password, save, QStringLiteral("QLH WebPortal"),
                 QStringLiteral("BST-Nr."), true)
        == 0)
        return false;

    vnOptionsGlobal::updateOptionData(DatenTyp(m_login), kLoginKey, section);
    if (!store.write(kPasswordKey, save != 0 ? m_password : QString())) {
        vn_logInfo(QStringLiteral("No credential store is reachable: the portal password was not saved."));
        // The choice does not stay ticked over a password that was not kept.
        if (save != 0) {
            save = 0;
            kvoMessageHinweis(vnCommonApplication::commonMainWidget(),
                              QStringLiteral("Das Passwort kann auf diesem Computer nicht gespeichert werden: Es ist "
                                             "kein Schlüsselbund (Secret Service) erreichbar. Bei der nächsten Anmeldung "
                                             "geben Sie es wieder ein."),
                              false, QStringLiteral("QLH WebPortal"));
        }
    }
    vnOptionsGlobal::updateOptionData(DatenTyp(save), kSaveLoginKey, section);
    return true;
}

KVO_QlhWebPortal::TimeLimits KVO_QlhWebPortal::timeLimits() { return limits(); }

void KVO_QlhWebPortal::setTimeLimits(const TimeLimits& newLimits) { limits() = newLimits; }

QString KVO_QlhWebPortal::componentPath()
{
    return QDir::toNativeSeparators(QDir(KVO_ApplicationDirectories::homeDir()).filePath(QStringLiteral("QLHWebPortal")));
}

QString KVO_QlhWebPortal::requestPath(const QString& stamp)
{
    return exchangeFile(QStringLiteral("qlhwebportal%1request.xml").arg(stamp));
}

QString KVO_QlhWebPortal::answerPath(const QString& stamp)
{
    return exchangeFile(QStringLiteral("qlhwebportal%1answer.xml").arg(stamp));
}

QString KVO_QlhWebPortal::logPath() { return exchangeFile(QStringLiteral("qlhwebportal.log")); }

bool KVO_QlhWebPortal::callPortal(const QString& action, const QString& request, QString* answer, QString* error,
                                  bool newMember)
{
    if (!answer || !error)
        return false;
    answer->clear();
    error->clear();
    m_errorFromPortal = false;
    m_answerProblem.clear();
    m_answerProblemFile.clear();

    const QString program = componentPath();
    if (!QFileInfo(program).isFile()) {
        *error = QStringLiteral("Die Komponente zum Zugriff auf das $TR(QLH WebPortal) ist nicht installiert.");
        return false;
    }
    const QString stamp = QTime::currentTime().toString(QStringLiteral("hhmmsszzz"));
    const QString requestFile = requestPath(stamp);
    const QString answerFile = answerPath(stamp);

    // A request Windows-1252 cannot carry would reach the portal changed.
    if (!windows1252()->canEncode(request) || !UserFile::write(requestFile, windows1252()->fromUnicode(request))) {
        *error = QStringLiteral("Die Anfrage an das $TR(QLH WebPortal) konnte nicht erzeugt werden.");
        return false;
    }
    if (QFileInfo::exists(answerFile) && !QFile::remove(answerFile)) {
        *error = QStringLiteral("Die Antwort des $TR(QLH WebPortal) konnte nicht vorbereitet werden.");
        return false;
    }

    const int logging = vnOptionsGlobal::getOptionData(QStringLiteral("QLHWebPortalLogging")).toInt();
    QStringList arguments{QStringLiteral("-a"), action,      QStringLiteral("-b"), m_login,
                          QStringLiteral("-p"), QStringLiteral("-"), QStringLiteral("-i"), requestFile,
                          QStringLiteral("-o"), answerFile};
    if (logging != 0)
        arguments << QStringLiteral("-l") << logPath();
    if (newMember)
        arguments << QStringLiteral("-n");

    bool ok = false;
    {
        KvoServices::WaitCursor waitCursor;
        QProcess process;
        process.start(program, arguments, QIODevice::ReadWrite);
        if (!process.waitForStarted(limits().startMs)) {
            *error = QStringLiteral("Die Komponente zum Zugriff auf das $TR(QLH WebPortal) konnte nicht gestartet werden.");
        } else {
            process.write(m_password.toUtf8() + '\n');
            process.closeWriteChannel();
            if (!process.waitForFinished(limits().finishMs)) {
                process.terminate();
                *error = QStringLiteral("Die Komponente zum Zugriff auf das $TR(QLH WebPortal) antwortet nicht.");
            } else if (process.exitStatus() != QProcess::NormalExit) {
                *error = QStringLiteral(
                    "Die Komponente zum Zugriff auf das $TR(QLH WebPortal) wurde unerwartet beendet.");
            } else {
                const UserFile::Content content = UserFile::read(answerFile, kMaxAnswerBytes);
                QDomDocument document;
                if (content.state != UserFile::State::Regular)
                    *error = QStringLiteral("Die Antwort des $TR(QLH WebPortal) konnte nicht geöffnet werden.");
                else if ((*answer = windows1252()->toUnicode(content.bytes)).isEmpty())
                    *error = QStringLiteral("Die Antwort des $TR(QLH WebPortal) ist leer.");
                else if (!CheckedReader::readXml(*answer, kMaxAnswerBytes, &document, &m_answerProblem)) {
                    *error = QStringLiteral("Die Antwort des $TR(QLH WebPortal) konnte nicht gelesen werden.");
                    m_answerProblemFile = answerFile;
                } else
                    m_errorFromPortal = !(ok = readErrors(document, error));
            }
        }
        // The process object ends a component still running after a time-out.
    }
    if (logging == 0) {
        QFile::remove(requestFile);
        QFile::remove(answerFile);
    }
    return ok;
}
