#include "elster/history/kvoabgabedaten.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"

#include <QFileInfo>

kvoAbgabeDaten::kvoAbgabeDaten(int vorgangstyp, int besitzer) : m_vorgangstyp(vorgangstyp), m_besitzer(besitzer)
{
}

bool kvoAbgabeDaten::writeFile(int type, const QString& path, int index, QString* title) const
{
    const auto found = m_files.constFind({type, index});
    if (found == m_files.cend())
        return false;
    if (title)
        *title = found->title;
    if (!KvoPlatformApi::UserFile::write(path, found->content)) {
        vn_logWarning(QStringLiteral("Dokument %1/%2 der Abgabe nicht geschrieben: %3").arg(type).arg(index).arg(path));
        return false;
    }
    return true;
}

bool kvoAbgabeDaten::saveFile(int type, const QString& path, int index, const QString& title)
{
    const KvoPlatformApi::UserFile::Content file = KvoPlatformApi::UserFile::readChosen(path, kMaxFileBytes);
    if (file.state != KvoPlatformApi::UserFile::State::Regular) {
        vn_logWarning(QStringLiteral("Dokument %1 nicht in die Abgabe übernommen (fehlt, nicht lesbar oder zu groß)").arg(path));
        return false;
    }
    return saveFileData(type, index, file.bytes, title);
}

bool kvoAbgabeDaten::saveFileData(int type, int index, const QByteArray& content, const QString& title)
{
    if (type < 1 || type > 99 || index < 0 || content.size() > kMaxFileBytes)
        return false;
    m_files.insert({type, index}, {title, content, 0});
    return true;
}

bool kvoAbgabeDaten::operator==(const kvoAbgabeDaten& o) const
{
    return m_id == o.m_id && m_vorgangstyp == o.m_vorgangstyp && m_besitzer == o.m_besitzer
        && m_zeitpunkt == o.m_zeitpunkt && m_description == o.m_description && m_status == o.m_status
        && m_telenummer == o.m_telenummer && m_steuernummer == o.m_steuernummer
        && m_bescheidRueck == o.m_bescheidRueck && m_bescheidEmail == o.m_bescheidEmail
        && m_zertifikatType == o.m_zertifikatType && m_fallSpeicherort == o.m_fallSpeicherort
        && m_programmVersion == o.m_programmVersion && m_oxuVersand == o.m_oxuVersand && m_abgabeart == o.m_abgabeart
        && m_filedValues == o.m_filedValues && m_filedBalance == o.m_filedBalance && m_files == o.m_files;
}
