#pragma once

#include <QList>
#include <QString>

class kvoVaStDaten;
class vnFhoMainWindow;

// The developer menu's test data of the pre-filled receipts of the active
// case: delete this year's (89) or last year's (133) receipts, export the
// receipts with a rights list of the retrieval (90), write the receipt
// templates (91), and list last year's receipts with (106) or without (132)
// their hashes.
class DevReceiptTestData
{
public:
    explicit DevReceiptTestData(vnFhoMainWindow& window);

    static bool handles(int code);
    void run(int code);

    // One request of the rights list that grants the retrieval of the tax
    // id's receipts.
    static QString rightsRequest(const QString& idnr);

private:
    void deleteThisYear();
    void deleteLastYear();
    void exportReceipts();
    void writeTemplates();
    void showLastYear(bool withHashes);

    vnFhoMainWindow& m_window;
};
