#include "core/cloud/cloudfile.h"

#include "base/files/userfile.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/project/modefacts.h"
#include "core/text/checkedreader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void registerCloudFileType()
{
    qRegisterMetaType<cloudFile>("cloudFile");
}
Q_CONSTRUCTOR_FUNCTION(registerCloudFileType)

const QString AccSuffix = QStringLiteral(".acc");
constexpr int AccFormat = 1;

// The ending of the case files of the tax kind; income tax for any other.
QString kindStem(const QString& taxKind)
{
    const ModeFacts* row = ModeFactsTable::ofCloudTaxKind(taxKind);
    return QString::fromLatin1(row ? row->fileStem : ModeFactsTable::of(PROGRAM_MODE::EST)->fileStem);
}

QString extension(const cloudFile& file)
{
    const int year = file.year == cloudFile::CurrentYear - 1 ? file.year : cloudFile::CurrentYear;
    return kindStem(file.taxKind) + QString::number(year);
}

QJsonObject toJson(const cloudFile& file)
{
    return QJsonObject{
        {QStringLiteral("format"), AccFormat},
        {QStringLiteral("id"), file.id},
        {QStringLiteral("name"), file.name},
        {QStringLiteral("year"), file.year},
        {QStringLiteral("lockState"), file.lockState},
        {QStringLiteral("accountName"), file.accountName},
        {QStringLiteral("accountId"), file.accountId},
        {QStringLiteral("taxKind"), file.taxKind},
        {QStringLiteral("size"), double(file.size)},
        {QStringLiteral("modified"), file.modified.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("lockedFromMe"), file.lockedFromMe},
    };
}

cloudFile fromJson(const QJsonObject& json)
{
    cloudFile file;
    file.id = json.value(QStringLiteral("id")).toInt(-1);
    file.name = json.value(QStringLiteral("name")).toString();
    file.year = json.value(QStringLiteral("year")).toInt(cloudFile::CurrentYear);
    file.lockState = json.value(QStringLiteral("lockState")).toInt(cloudFile::Unlocked);
    file.accountName = json.value(QStringLiteral("accountName")).toString();
    file.accountId = json.value(QStringLiteral("accountId")).toString();
    file.taxKind = json.value(QStringLiteral("taxKind")).toString();
    file.size = qint64(json.value(QStringLiteral("size")).toDouble());
    file.modified = QDateTime::fromString(json.value(QStringLiteral("modified")).toString(), Qt::ISODate);
    file.lockedFromMe = json.value(QStringLiteral("lockedFromMe")).toBool();
    return file;
}

} // namespace

QString cloudFile::fileName() const
{
    return QString::number(id) + QLatin1Char('.') + extension(*this);
}

QString cloudFile::humanReadableFileName() const
{
    // The name comes from the storage: keep it from naming a folder.
    QString shown = name;
    shown.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return shown + QLatin1Char('.') + extension(*this);
}

QString cloudFile::sicherungsFileName() const
{
    return fileName();
}

QString cloudFile::accFileName() const
{
    return QDir(vnTolmCloudUtils::cloudFileDirectory(false)).filePath(fileName() + AccSuffix);
}

bool cloudFile::saveAsAccFile(const QString& folder) const
{
    if (!isValid())
        return false;
    const QString dir = folder.isEmpty() ? vnTolmCloudUtils::cloudFileDirectory(true) : folder;
    return !dir.isEmpty()
           && KvoPlatformApi::UserFile::write(QDir(dir).filePath(fileName() + AccSuffix),
                                              QJsonDocument(toJson(*this)).toJson());
}

cloudFile cloudFile::fromAccFile(const QString& path)
{
    if (path.isEmpty())
        return cloudFile();
    QString accPath = path.endsWith(AccSuffix) ? path : path + AccSuffix;
    if (!accPath.contains(QLatin1Char('/')) && !accPath.contains(QLatin1Char('\\')))
        accPath = QDir(vnTolmCloudUtils::cloudFileDirectory(false)).filePath(accPath);
    // A description of a few hundred bytes.
    constexpr qint64 kMaxBytes = 1 << 16;
    const KvoPlatformApi::UserFile::Content in = KvoPlatformApi::UserFile::read(accPath, kMaxBytes);
    if (in.state != KvoPlatformApi::UserFile::State::Regular)
        return cloudFile();
    const QJsonDocument doc = KvoPlatformApi::CheckedReader::readJson(in.bytes, kMaxBytes);
    if (!doc.isObject())
        return cloudFile();
    return fromJson(doc.object());
}

QString cloudFile::idToFileName(int id, bool currentYear, const QString& taxKind)
{
    cloudFile file;
    file.id = id;
    file.taxKind = taxKind;
    file.year = currentYear ? CurrentYear : CurrentYear - 1;
    return file.fileName();
}

QString cloudFile::modiToTaxType(quint32 mode)
{
    // Income tax, forecast, wage-tax reduction.
    constexpr quint32 IncomeTaxFamily = PROGRAM_MODE::EST_MODUL_FREIBETRAG;
    if (mode == PROGRAM_MODE::UST)
        return QStringLiteral("UST");
    if (mode == PROGRAM_MODE::GEWST)
        return QStringLiteral("GST");
    if (mode != 0 && (mode & ~IncomeTaxFamily) == 0)
        return QStringLiteral("EST");
    return QString();
}

bool cloudFile::isIncomeTaxKind() const
{
    return taxKind.isEmpty() || taxKind == QLatin1String("EST");
}

QString cloudFile::lastChangeTextOf(const QDateTime& changed)
{
    if (!changed.isValid())
        return QString();
    const QDateTime local = changed.toLocalTime();
    return local.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" | ") + local.toString(QStringLiteral("hh:mm"))
           + QStringLiteral(" Uhr");
}
