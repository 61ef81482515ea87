#pragma once

namespace KVO {

// The assessment notice check wizard. Of it only the download of new
// assessment notices is reached yet.
class BescheidpruefungWizard
{
public:
    // Fetches the new assessment notices of the active case for the owner
    // (1 taxpayer, 2 spouse, 3 both); false when nothing could be fetched.
    // In a sample case it says that there is no new notice. The retrieval
    // itself is not built yet: it says so and answers false.
    static bool downloadElsterBescheid(int owner);
};

} // namespace KVO
