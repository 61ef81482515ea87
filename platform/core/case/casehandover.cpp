#include "core/case/casehandover.h"

#include "core/data/datentyp.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace {

// The header kept with the hand-over, and what the file looked like then.
struct KeptHeader
{
    QString path;
    QDateTime modified;
    qint64 size = 0;
    std::optional<HortelProjectInfo> header;
};

KeptHeader& keptHeader()
{
    static KeptHeader header;
    return header;
}

} // namespace

QString CaseHandOver::file()
{
    return privateOption(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl).toQString();
}

void CaseHandOver::handOver(const QString& path)
{
    setPrivateOption(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl, DatenTyp(path));
}

QString CaseHandOver::take()
{
    const QString path = file();
    if (!path.isEmpty())
        clear();
    return path;
}

void CaseHandOver::clear()
{
    handOver(QString());
    forgetKeptHeader();
}

void CaseHandOver::forgetKeptHeader()
{
    keptHeader() = KeptHeader();
}

void CaseHandOver::handOverRead(const QString& path, const HortelProjectInfo& header)
{
    handOver(path);
    const QFileInfo file(path);
    keptHeader() = {file.absoluteFilePath(), file.lastModified(), file.size(), header};
}

HortelProjectInfo CaseHandOver::header(const QString& path)
{
    const QFileInfo file(path);
    const KeptHeader& kept = keptHeader();
    const bool stillHandedOver = kept.header && kept.path == file.absoluteFilePath()
                                 && kept.path == QFileInfo(CaseHandOver::file()).absoluteFilePath();
    if (stillHandedOver && kept.modified == file.lastModified() && kept.size == file.size())
        return *kept.header;
    return HortelProjectInfo(path);
}

QString CaseHandOver::lastCase()
{
    return FenuIni().getString(IniKey::LastProject);
}

void CaseHandOver::setLastCase(const QString& path)
{
    FenuIni().writeString(IniKey::LastProject, path);
}
