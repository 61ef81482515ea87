#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One case kept in the online case storage, as the storage lists it. A plain
// record carried by value and in QVariant (registered meta type "cloudFile").
//
// On this computer a cloud case is edited as a local copy named fileName() in
// the cloud folder; a companion file beside it (the copy's name followed by
// ".acc", JSON with the fields below) marks it as a cloud case and keeps this
// record for the time the storage cannot be reached.
struct cloudFile
{
    // Lock states as the storage reports them to this computer.
    enum LockState {
        Unlocked = 1,         // free to be locked
        Locked = 2,           // locked; by this computer when lockedFromMe
        LockedElsewhere = 3,  // locked by the same account on another computer;
                              // may be taken over with the user's consent
    };

    // The tax year this program serves; its files are the storage's current ones.
    static constexpr int CurrentYear = 2017;

    int id = -1;               // number in the storage; -1 (or below 1) is no file
    QString name;              // base name the user gave the case
    int year = CurrentYear;
    int lockState = Unlocked;
    QString accountName;       // account that saved the file
    QString accountId;
    QString taxKind;           // "EST", "UST", "GST" or empty (income tax)
    qint64 size = 0;           // bytes of the stored content
    QDateTime modified;        // last upload; invalid while the file has no content
    bool lockedFromMe = false; // the lock is held by this computer
    // The computer that held the lock when the list was read. Taking over a
    // lock (lockState set to Unlocked after the user agreed) succeeds only
    // while that computer still holds it.
    QString lockHolder;
    QString lastChangeText;    // display text of the last change, set by the lists that show it

    bool isValid() const { return id > 0; }
    bool isLockedFromMe() const { return lockState == Locked && lockedFromMe; }

    // Local file name: the id and the extension of the tax kind and year.
    QString fileName() const;
    // The name to show: the user's name with the extension of the tax kind.
    QString humanReadableFileName() const;
    // Name of the backup copy in the backup folder.
    QString sicherungsFileName() const;
    // Path of the companion file of the local copy in the cloud folder.
    QString accFileName() const;
    // Writes the companion file into the folder (default: the cloud folder).
    bool saveAsAccFile(const QString& folder = QString()) const;

    // Reads a companion file. Accepts the companion's path or the local copy's
    // path (".acc" is added); a bare file name is looked up in the cloud
    // folder. An unreadable file gives an invalid record.
    static cloudFile fromAccFile(const QString& path);
    // "<id>.<kind><year>": "tolm" for income tax, "umsatz" for VAT ("UST"),
    // "gewerbe" for trade tax ("GST"); the current or the previous tax year.
    static QString idToFileName(int id, bool currentYear, const QString& taxKind);
    // "EST" for the income-tax family and the wage-tax reduction application,
    // "UST" for the VAT return, "GST" for the trade-tax return, else empty:
    // cases of other modes are not kept in the storage.
    static QString modiToTaxType(quint32 mode);
    // Whether the record's tax kind belongs to the income-tax family.
    bool isIncomeTaxKind() const;
    // The text of a last change as lists show it: "dd.MM.yyyy | hh:mm Uhr"
    // in local time; empty for an invalid time.
    static QString lastChangeTextOf(const QDateTime& changed);
};

Q_DECLARE_METATYPE(cloudFile)
