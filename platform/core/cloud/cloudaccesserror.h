#pragma once

#include <QString>

// The outcome of one request to the online case storage. Callers judge it by
// type(): 0 is success, anything else failed and text() says why in words a
// user may read.
class vnCloudAccessError
{
public:
    // 0, 10 and 16 are fixed by the callers (10: the account is not
    // registered with the banking service; 16: the file exists in the storage
    // but has no content yet, so a new case is to be made in its place); the
    // other numbers are ours.
    enum ErrorType {
        Ok = 0,
        NotLoggedIn = 1,
        LoginFailed = 2,        // unknown account or wrong password
        ServerUnavailable = 3,  // the storage cannot be reached
        FileNotFound = 4,
        LockedByOther = 5,      // the file is opened on another computer
        NotOwner = 6,           // the file belongs to another account
        LocalFileError = 7,     // a file on this computer cannot be read or written
        StoreDamaged = 8,       // the storage's own records cannot be read
        Timeout = 9,            // the request was ended before it finished
        NotRegistered = 10,
        InvalidInput = 11,
        AccountExists = 12,
        Aborted = 13,           // the user ended the request
        FileEmpty = 16,
    };

    vnCloudAccessError() = default;
    vnCloudAccessError(ErrorType type, const QString& text = QString());

    ErrorType type() const { return m_type; }
    // The given text, or a standard text for the type.
    QString text() const;
    bool isOk() const { return m_type == Ok; }

private:
    static QString standardText(ErrorType type);

    ErrorType m_type = Ok;
    QString m_text;
};
