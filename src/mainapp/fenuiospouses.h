#pragma once

#include "core/model/besitzertype.h"

class vnFhoMainWindow;

// Spouses' cases as copies: the spouse's part of a joint case written as a
// case of its own, the taxpayer's part without the spouse, the taxpayer of
// another case file taken in as the spouse, and the PDF of one owner's
// return as it is filed. The copies go through the work slot, which lives
// only during one operation. Keeps no state.
class SpouseCopies
{
public:
    explicit SpouseCopies(vnFhoMainWindow& window) : m_window(window) {}

    void exportEhegatte();
    void exportStpfl();
    void importEhegatte();
    void exportElsterPDF(BesitzerType owner);
    // The owner of the taxpayer's PDF: the taxpayer alone when both spouses
    // file returns of their own, else both (a joint return).
    static BesitzerType taxpayerPdfOwner();

private:
    // Copies the open case into the work slot, lets the change make the
    // copy's case and saves the copy under a name the user chooses; the
    // open case, its name, lock and recent list stay as they are.
    template <typename Change>
    void saveChangedCopy(Change change);

    vnFhoMainWindow& m_window;
};
