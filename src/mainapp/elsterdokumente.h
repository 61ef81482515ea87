#pragma once

#include "gui/viewer/pdfdokument.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QString>
#include <QStringList>

class QWidget;
class kvoAbgabeDaten;
class vnFhoMainWindow;

// The window's property: new receipts wait on the server, so the next
// retrieval (1430) takes them; cleared by each retrieval.
inline constexpr const char* kNewReceiptsProperty = "tolm:Abruf-newbelege";

// What the retrieval of receipts is started with.
struct ReceiptRetrievalState
{
    bool newReceiptsWaiting = false; // the window's "tolm:Abruf-newbelege"
    bool serviceActive = false;      // kvoAstLoginData::isAstActive
    bool loginAsked = false;         // the flag isAstActive gives back
    bool automaticOn = false;        // the component switch of automatic retrieval
};

// The main window's commands of the documents filed with the tax office and
// the receipts it delivers (FetchDocuments): the send report and the filed
// return of the last filing, the preview of the annual return, the
// retrieval of receipts, their list and the check of their takeover.
// Answers as the first-chance switch: 1 handled, 0 not handled, 42 when the
// top dialog refuses to be saved. Keeps no state.
class ElsterDocumentCommands
{
public:
    static constexpr int kSaveRefused = 42;
    static constexpr int kNoWizard = -1;

    explicit ElsterDocumentCommands(vnFhoMainWindow& window) : m_window(window) {}

    int command(int id);

    int showSendReport(int owner);
    int showFiledReturn(int owner);
    int previewReturn(int id);
    int retrieveReceipts(int id);
    int checkTakenOverReceipts();
    int listReceipts();

    // The wizard's mode for a retrieval command; kNoWizard when new receipts were said to wait but the
    // inbox has none (newOnServer is asked only then).
    template <typename NewOnServer>
    static int retrievalMode(int id, const ReceiptRetrievalState& state, NewOnServer newOnServer);

private:
    // Shows the documents in a preview window of their own, which deletes
    // itself when closed.
    QWidget* showPreview(const PdfDokumentList& documents, const QString& title);
    QWidget* dialogParent() const;

    vnFhoMainWindow& m_window;
};

// The files of a filing written to temporary copies for a preview: named
// "tmp_<uuid>" in the user's folder, readable by the user only, registered
// with the trash of viewed files, and removed when this goes.
class FilingCopies
{
public:
    explicit FilingCopies(const kvoAbgabeDaten& filing) : m_filing(filing) {}
    ~FilingCopies();
    FilingCopies(const FilingCopies&) = delete;
    FilingCopies& operator=(const FilingCopies&) = delete;

    // Writes the file of the type and index; false when that fails.
    bool write(int type, int index, const QString& titleWhenEmpty);
    // Writes the files of the type from index 0 on while there is one; false
    // when any could not be written.
    bool writeAll(int type, const QString& titleWhenEmpty);
    // The documents written, in order, each with its title.
    PdfDokumentList documents(int owner) const;
    QStringList paths() const { return m_paths; }

private:
    const kvoAbgabeDaten& m_filing;
    QStringList m_paths;
    QStringList m_titles;
};

template <typename NewOnServer>
int ElsterDocumentCommands::retrievalMode(int id, const ReceiptRetrievalState& state, NewOnServer newOnServer)
{
    switch (id) {
    case CommandId::RetrieveReceiptsChoosing:
        return 0;
    case CommandId::RetrieveReceiptsAutomatic:
        return 1;
    case CommandId::FetchPrefilledData:
        if (!state.newReceiptsWaiting) {
            if (state.serviceActive)
                return state.automaticOn ? 1 : 0;
            return state.loginAsked ? 0 : 1;
        }
        break;
    default:
        break;
    }
    if (!state.newReceiptsWaiting)
        return 2;
    return newOnServer() ? 3 : kNoWizard;
}
