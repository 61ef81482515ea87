#pragma once

#include <QString>

class vnFhoMainWindow;

// The developer menu's tax-computation XML: a computation read from the
// estimator's XML (70) or from the program's own (72) and shown in the
// variable-list dialog, and the active case's computation written as the
// program's XML (71). The formats are TSteuer::importXMLData's.
class DevComputationXml
{
public:
    // Largest file an import reads.
    static constexpr qint64 maxFileBytes = 10 * 1024 * 1024;

    explicit DevComputationXml(vnFhoMainWindow& window);

    static bool handles(int code);
    void run(int code);

private:
    void import(int kind, const QString& label);
    void exportActive();

    vnFhoMainWindow& m_window;
};
