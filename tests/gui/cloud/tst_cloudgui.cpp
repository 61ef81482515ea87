/*
 * Runs the cloud login, upload and download widgets against a store kept in a temporary folder, so
 * the GUI, the access manager and the storage backend are exercised together without a server.
 * Before a test starts, the store holds one account and the manager is connected to it but not
 * logged in; tests that need a session log in first. Questions a dialog would put to the user are
 * answered by a script set up beforehand. Results are read from three sides: signals caught by
 * spies, the message on the form, and the store's own file list.
 */
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "base/log/vnlog.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/onlinestorefolder.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/cloud/cloudribbonflyout.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/cloud/vncloudloginwidget.h"
#include "gui/cloud/vncloudtransferdialogs.h"
#include "gui/widgets/vntoolbaroverlay.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include "widgets/dialog/dialogbutton.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using KvoServices::ScriptedUserInteraction;

namespace {

// Differs from the password of the account made in init(), so a hit in a log or file can only come
// from the account creation attempt.
const QString kPassword = QStringLiteral("Geheim-7c1f");

// Fills the form through the object names of its line edits, so the form must have all three under
// these names. Leaving out the repeat empties that field, which suits a plain login.
void enter(QWidget& form, const QString& user, const QString& password, const QString& repeat = QString())
{
    form.findChild<QLineEdit*>(QStringLiteral("userName"))->setText(user);
    form.findChild<QLineEdit*>(QStringLiteral("password"))->setText(password);
    form.findChild<QLineEdit*>(QStringLiteral("passwordRepeat"))->setText(repeat);
}

// Joins both fields, so the result is empty only when neither of them holds text.
QString passwordFields(const QWidget& form)
{
    return form.findChild<QLineEdit*>(QStringLiteral("password"))->text()
           + form.findChild<QLineEdit*>(QStringLiteral("passwordRepeat"))->text();
}

// Whether a file below the folder holds the text.
bool anyFileHolds(const QString& folder, const QString& text)
{
    // Hidden files must be asked for, otherwise QDirIterator passes over them. The search compares
    // raw bytes with the UTF-8 form of the text, and a file that cannot be opened counts as not
    // holding it.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init(), cleanup() and the slots ending in
// _data, which supply the rows for the test of the same name.
class CloudGuiTest : public QObject
{
    Q_OBJECT

private:
    // Deletes its folder when replaced or destroyed, so one test's store is gone once the next
    // init() has made a new one.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Fetched anew on each call, because cleanup() releases the instance after each test and a
    // stored pointer would not survive that.
    vnCloudAccessManager* cloud() const { return vnCloudAccessManager::getInstance(); }
    QString storeRoot() const { return m_dir->filePath(QStringLiteral("store")); }

private slots:
    // Also runs before each data row, not just once per test function. An account made in one row
    // is therefore unknown to the next.
    void init()
    {
        FenuTest::resetGlobalState();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(OnlineStoreFolder(storeRoot(), QStringLiteral("client-a"))
                    .createAccount(QStringLiteral("anna"), QStringLiteral("geheim1"))
                    .error.isOk());
        // Uses the same folder and client id as the account creation above; with another folder
        // the manager would not find that account.
        cloud()->setBackend(std::make_unique<FolderCloudStorage>(storeRoot(), QStringLiteral("client-a")));
    }

    void cleanup()
    {
        vnCloudAccessManager::releaseInstance();
        // Clears the local cloud directory too, so that files left there by one test are not met
        // by the next.
        QDir(vnTolmCloudUtils::cloudFileDirectory(false)).removeRecursively();
    }

    // A new account is made from the form (password twice) and logged in; a
    // refusal stays on the form with the reason. The password is in no field
    // after an attempt, in no log line and in no file.
    void accountCreation_data()
    {
        // The password itself is no column, since each row enters kPassword first. An empty
        // message stands for success.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::newRow("new account") << "bert" << kPassword << "";
        // init() has created "anna", so "Anna" being refused shows that names differing only in
        // case collide. The expected text ends with a colon because it is only the start of the
        // message; the reason follows it.
        QTest::newRow("name taken") << "Anna" << kPassword << "Das Konto wurde nicht angelegt: ";
        QTest::newRow("passwords differ") << "bert" << "anders" << "Die beiden Passwörter stimmen nicht überein.";
    }

    void accountCreation()
    {
        QFETCH(QString, user);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        vnCloudLoginWidget form(1, nullptr);
        QSignalSpy loggedIn(&form, &vnCloudLoginWidget::loggedIn);
        KvoPlatformApi::LogCapture log;
        // The first click only switches the form to create mode; the second one, after the fields
        // are filled, submits it. The log capture is already in place, so it covers both.
        form.findChild<QPushButton*>(QStringLiteral("createAccountButton"))->click();
        QVERIFY(form.isCreateMode());
        enter(form, user, kPassword, repeat);
        form.findChild<QPushButton*>(QStringLiteral("createAccountButton"))->click();
        QCOMPARE(loggedIn.count(), message.isEmpty() ? 1 : 0);
        QCOMPARE(cloud()->isLoggedIn(), message.isEmpty());
        // Success needs its own check for an empty message, because startsWith() with an empty
        // prefix would accept practically any message.
        QVERIFY(message.isEmpty() ? form.message().isEmpty() : form.message().startsWith(message));
        QVERIFY(passwordFields(form).isEmpty());
        QVERIFY(!log.contains(kPassword));
        QVERIFY(!anyFileHolds(qEnvironmentVariable("FENU_HOME"), kPassword));
        QVERIFY(!anyFileHolds(storeRoot(), kPassword));
        if (message.isEmpty()) {
            QCOMPARE(cloud()->accountName(), QStringLiteral("bert"));
            // The new account logs in again with its password.
            cloud()->logout();
            QVERIFY(cloud()->login(QStringLiteral("bert"), kPassword).isOk());
        }
    }

    // The fields stay where they are when the message line comes or goes
    // in a form taller than it needs (the set-up's log-in page).
    void fieldsHoldStillWhenTheMessageComes()
    {
        vnCloudLoginWidget form(1, nullptr);
        form.resize(600, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* user = form.findChild<QLineEdit*>(QStringLiteral("userName"));
        // Read only after the window is exposed, when the first layout has been done; an earlier
        // value would not be the resting position.
        const int top = user->y();
        // Both fields are still empty, which is what brings up the message.
        form.anmelden();
        QCOMPARE(form.message(), QStringLiteral("Bitte geben Sie Benutzername und Passwort ein."));
        // Layout changes are posted, not carried out at once. Without delivering them here, y()
        // could still return the old position and the comparison would pass without proving
        // anything.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(user->y(), top);
        // Setting the mode empties the message, so this covers the opposite change, the line going
        // away.
        form.setCreateMode(false);
        QVERIFY(form.message().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(user->y(), top);
    }

    // The account's name is the server's text: every label that shows it
    // shows it as written.
    void accountNameShownAsWritten()
    {
        // Read as rich text, this would appear as a bold "eva" followed by a single "&". Only
        // plain text shows the tags and the entity as they were entered.
        const QString name = QStringLiteral("<b>eva</b>&amp;");
        QVERIFY(OnlineStoreFolder(storeRoot(), QStringLiteral("client-a"))
                    .createAccount(name, QStringLiteral("geheim1"))
                    .error.isOk());
        QVERIFY(cloud()->login(name, QStringLiteral("geheim1")).isOk());
        // Declared before the two widgets that receive its address, so it is destroyed after them.
        QWidget anchor;
        const KVO::CloudRibbonFlyout ribbon(&anchor, QRect(0, 0, 10, 10), 0, nullptr);
        vnToolbarOverlay overlay(&anchor, &anchor, vnToolbarOverlay::TolmCloud, false);
        int shown = 0;
        for (const QWidget* holder : {static_cast<const QWidget*>(&ribbon), static_cast<const QWidget*>(&overlay)}) {
            for (const QLabel* label : holder->findChildren<QLabel*>()) {
                if (!label->text().contains(name))
                    continue;
                // text() returns the raw string whatever the format, so finding the name proves
                // nothing about its display; the format decides that.
                QCOMPARE(label->textFormat(), Qt::PlainText);
                ++shown;
            }
        }
        // Guards against the loop passing without having met a label that shows the name.
        QCOMPARE(shown, 2);
    }

    // The log-in dialog closes once logged in; a wrong password keeps it
    // open with the reason; showIfNeed asks only while logged out.
    void loginDialog()
    {
        ScriptedUserInteraction script;
        QString refusal;
        // Runs later, while showIfNeed() has the dialog open, and its return value becomes the
        // dialog's answer. The refusal is carried out by reference and checked afterwards, as
        // QVERIFY returns without a value and does not fit a function returning int.
        script.answerDialog([&refusal](QDialog& dialog) {
            auto* form = dialog.findChild<vnCloudLoginWidget*>();
            enter(*form, QStringLiteral("anna"), QStringLiteral("falsch"));
            form->anmelden();
            refusal = form->message();
            // If the wrong password closed the dialog or stayed in a field, the script gives up
            // here and never tries the right one.
            if (dialog.result() == QDialog::Accepted || !passwordFields(*form).isEmpty())
                return int(QDialog::Rejected);
            enter(*form, QStringLiteral("anna"), QStringLiteral("geheim1"));
            form->anmelden();
            return dialog.result();
        });
        vnCloudLoginDialog::showIfNeed(nullptr);
        QVERIFY(refusal.startsWith(QStringLiteral("Die Anmeldung ist fehlgeschlagen: ")));
        QVERIFY(cloud()->isLoggedIn());
        // Now logged in, so this call must ask nothing: the transcript keeps the single entry from
        // the first call.
        vnCloudLoginDialog::showIfNeed(nullptr);
        QCOMPARE(script.transcript().size(), 1);
    }

    void loginDialogWithAFixedName()
    {
        vnCloudLoginDialog dialog(nullptr);
        dialog.preSetUsername(QStringLiteral("anna"), false);
        QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("userName"))->isReadOnly());
        // isHidden() is used because the dialog is never shown. isVisible() would be false for
        // every child, whereas isHidden() tells that the button itself was hidden.
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("createAccountButton"))->isHidden());
    }

    void storageSwitchedOff()
    {
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(false), vnTolmCloudUtils::activeOptionKey());
        ScriptedUserInteraction script;
        QVERIFY(!vnCloudLoginDialog::checkCloudApi(nullptr));
        vnCloudLoginDialog::showIfNeed(nullptr);
        // Nobody is logged in, so showIfNeed() would normally open the login dialog. With storage
        // off, the two calls together leave two entries, and the last is a plain message.
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Message);
    }

    // Uploading another case makes a new stored case and reports it; the
    // fixed (open) case is only handed on.
    void uploadDialog()
    {
        QVERIFY(cloud()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        const QString local = m_dir->filePath(QStringLiteral("Nachbar.tolm2017"));
        CaseFileFixture::writeCase(local);
        vnCloudUploadDialog dialog(1, nullptr);
        QSignalSpy succeeded(&dialog, &vnCloudUploadDialog::uploadSucceeded);
        QSignalSpy uploaded(&dialog, &vnCloudUploadDialog::localFileUploaded);
        ScriptedUserInteraction script;
        // The answer must be queued before chooseFile() asks for a file.
        script.answerFiles({local});
        dialog.chooseFile();
        dialog.hochladen();
        QCOMPARE(succeeded.count(), 1);
        QCOMPARE(uploaded.count(), 1);
        const cloudFile record = succeeded.first().at(2).value<cloudFile>();
        QCOMPARE(succeeded.first().at(0).toString(), local);
        QCOMPARE(succeeded.first().at(1).toString(), record.fileName());
        // The record's name drops the extension: "Nachbar.tolm2017" is stored as "Nachbar".
        QCOMPARE(record.name, QStringLiteral("Nachbar"));
        QList<cloudFile> files;
        QVERIFY(cloud()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        QCOMPARE(files.size(), 1);
        // Shows that content arrived, not merely an entry for the case.
        QVERIFY(files.first().size > 0);

        vnCloudUploadDialog fixed(1, nullptr);
        QSignalSpy handedOn(&fixed, &vnCloudUploadDialog::uploadOpenFile);
        fixed.setFixedFile(local);
        fixed.hochladen();
        QCOMPARE(handedOn.count(), 1);
        QVERIFY(cloud()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        // Still one, so the fixed case was not stored a second time. The list is reused from
        // above, which works because loadFileList() replaces its contents.
        QCOMPARE(files.size(), 1);
    }

    void uploadRefusesAFileThatIsNoCase()
    {
        QVERIFY(cloud()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        const QString local = m_dir->filePath(QStringLiteral("notiz.tolm2017"));
        // The extension is that of a case but the content is five bytes of text, so the refusal
        // has to come from looking into the file.
        CaseFileFixture::writeBytes(local, "Notiz");
        vnCloudUploadDialog dialog(1, nullptr);
        ScriptedUserInteraction script;
        script.answerFiles({local});
        dialog.chooseFile();
        dialog.hochladen();
        QVERIFY(dialog.message().contains(QStringLiteral("kann nicht in tolm:web abgelegt werden")));
        QList<cloudFile> files;
        QVERIFY(cloud()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        // The refused file must not leave an empty entry behind in the store.
        QVERIFY(files.isEmpty());
    }

    // Another stored case moves to the target; the fixed (open) case is only
    // handed on with the target.
    void downloadDialog()
    {
        QVERIFY(cloud()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        const QString local = m_dir->filePath(QStringLiteral("Nachbar.tolm2017"));
        CaseFileFixture::writeCase(local);
        int id = -1;
        // Storing takes two steps: getFileId() fills in the id, then upload() sends the content
        // under it.
        QVERIFY(cloud()->getFileId(id, local, QStringLiteral("EST"), true).isOk());
        QVERIFY(cloud()->upload(id, local).isOk());
        const QString target = m_dir->filePath(QStringLiteral("geholt.tolm2017"));

        // The fixed dialog has to come first, since the real download below takes the case out of
        // the store and would leave nothing to hand on.
        vnCloudDownloadDialog fixed(1, nullptr);
        QList<cloudFile> files;
        QVERIFY(cloud()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        fixed.setFixedCloudFile(files.first());
        QSignalSpy handedOn(&fixed, &vnCloudDownloadDialog::downloadOpenFile);
        fixed.setTarget(target);
        fixed.herunterladen();
        QCOMPARE(handedOn.count(), 1);
        QVERIFY(!QFileInfo::exists(target));

        vnCloudDownloadDialog dialog(1, nullptr);
        QCOMPARE(dialog.fileCount(), 1);
        QSignalSpy moved(&dialog, &vnCloudDownloadDialog::downloadedRecentFile);
        dialog.setTarget(target);
        dialog.herunterladen();
        QCOMPARE(moved.count(), 1);
        // The name read from the fetched file shows that the case came through upload and download
        // with its content readable.
        QCOMPARE(CaseFileFixture::lastNameIn(target), QStringLiteral("Muster"));
        QVERIFY(cloud()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        QVERIFY(files.isEmpty());
    }

    void certificateKindOnlyTellsWhen()
    {
        vnCloudUploadDialog upload(0, nullptr);
        vnCloudDownloadDialog download(0, nullptr);
        // The casts give both dialogs one pointer type, which a braced list in a range-based for
        // needs.
        for (QDialog* dialog : {static_cast<QDialog*>(&upload), static_cast<QDialog*>(&download)})
            QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("certificateHint"))
                        ->text()
                        .contains(QStringLiteral("mit der elektronischen Abgabe")));
    }

    void takeOverQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("yes") << int(KVO::DialogButton::Yes) << true;
        QTest::newRow("no") << int(KVO::DialogButton::No) << false;
        // -1 is no button; it marks the row in which the question gets no answer, and that must
        // count as a no.
        QTest::newRow("closed") << -1 << false;
    }

    void takeOverQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, takeOver);
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        else
            script.answerNothing();
        QCOMPARE(vnCloudFileDialog::shouldCloseFile(5, 0), takeOver);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
FENU_TEST_MAIN(CloudGuiTest)
#include "tst_cloudgui.moc"
