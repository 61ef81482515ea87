#include "gui/files/vnfilebutton.h"

#include "core/files/vnfilepaths.h"
#include "core/macro/macrotext.h"
#include "gui/style/vnstyle.h"

#include <QFileInfo>

namespace {

bool isCloudEntry(const kvoDateiXmlEntry& entry)
{
    return entry.getCloudFileId() >= 1 && !entry.cloudAccountName().isEmpty();
}

QString cloudName()
{
    return vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB)"));
}

} // namespace

vnFileButton::vnFileButton(const kvoDateiXmlEntry& entry, QWidget* parent, int)
    : KVO::OverviewButton(parent, KVO::OverviewButton::Card), m_entry(entry)
{
    const QFileInfo file(entry.getFilePath());
    if (isCloudEntry(entry)) {
        const QString name = entry.cloudFileDisplayText().isEmpty() ? file.fileName() : entry.cloudFileDisplayText();
        setUp(QStringLiteral("ICON_TOLMWEBDATEIOEFFNEN"), name, cloudName() + QStringLiteral(": ") + entry.cloudAccountName(),
              lastChangeText(entry.getLastModified()));
    } else {
        setUp(QStringLiteral("ICON_DATEI"), file.fileName(), vn_getMaskedPath(file.absolutePath()),
              lastChangeText(entry.getLastModified()));
    }
}

vnFileButton::vnFileButton(const cloudFile& file, QWidget* parent)
    : KVO::OverviewButton(parent, KVO::OverviewButton::Card), m_cloudFile(file)
{
    setUp(QStringLiteral("ICON_TOLMWEBDATEIOEFFNEN"), file.humanReadableFileName(),
          cloudName() + QStringLiteral(": ") + file.accountName,
          file.lastChangeText.isEmpty() ? lastChangeText(file.modified) : file.lastChangeText);
}

vnFileButton::vnFileButton(const vnMusterfall& sample, QWidget* parent)
    : KVO::OverviewButton(parent, KVO::OverviewButton::Card), m_sample(sample)
{
    setUp(QStringLiteral("ICON_MUSTERFALL"), sample.title, sample.description, QString());
}

void vnFileButton::setUp(const QString& icon, const QString& title, const QString& description, const QString& note)
{
    setObjectName(QStringLiteral("vnFileButton"));
    setPlainTexts();
    setIcon(vn_getPixmap(icon));
    setTitle(title);
    setDescription(description);
    setNote(note);
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize vnFileButton::sizeHint() const
{
    return QSize(kWidth, heightForWidth(kWidth));
}

QString vnFileButton::lastChangeText(const QDateTime& time)
{
    if (!time.isValid())
        return QString();
    const QDateTime local = time.toLocalTime();
    return local.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" | ") + local.toString(QStringLiteral("hh:mm"))
           + QStringLiteral(" Uhr");
}
