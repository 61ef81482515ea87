#pragma once

#include <QByteArray>
#include <QString>

class QWidget;
namespace ElsterAPI {
class Steuerbescheid;
}

// Assessment notices from and to files: an ELSTER notice record file or a
// notice's JSON file into the taxpayer's list of the active case
// ("Losst_[M]\ElsterBDSListe_[0]"), and the current notice out as JSON;
// and the return's data as the tax office would get them, as JSON.
// Record files are read in the system's encoding first, then as UTF-8;
// JSON files the other way round. Keeps no state.
class NoticeFiles
{
public:
    explicit NoticeFiles(QWidget* parent) : m_parent(parent) {}

    void importRecordFile();
    void importJsonFile();
    void exportJsonFile();
    // The return of the active case (ElsterFiling::returnJson) into a file
    // the user chooses; a return without any form with data is not written.
    void exportReturnJson();

private:
    // The chosen file's bytes; null when none was chosen or it could not be
    // read (the user was told). path (may be null) gets the file chosen.
    QByteArray chooseAndRead(const QString& caption, const QString& filter, QString* path = nullptr);
    // Adds the notice to the taxpayer's list and tells how it went.
    void storeAndTell(const ElsterAPI::Steuerbescheid& notice, int line, const QString& failure, const QString& success);
    // Writes the file whole or not at all and tells how it went.
    void writeJson(const QString& path, const QByteArray& json, const QString& success);

    QWidget* m_parent;
};
