#include "ztools/inc/export/gdp/gdpdutablefile.h"

#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include "core/database/vndatasource.h"
#include "core/text/bufferedtextwriter.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/message/message.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// Well under the 100 ms after which a window that does not answer is felt
// to hang, with room for the row that runs over.
constexpr qint64 kRepaintMs = 40;

QString joined(const QList<GdpduColumn>& columns, QString GdpduColumn::*part)
{
    QStringList list;
    for (const GdpduColumn& column : columns)
        list.append(column.*part);
    return list.join(QLatin1Char(';'));
}

void writeField(BufferedTextWriter& out, const GdpduColumn& column, const vnField& field)
{
    if (field.isNull())
        return;
    switch (column.form) {
    case GdpduForm::Plain:
        out.write(field.text());
        return;
    case GdpduForm::Quoted:
        out.write(gdpduQuoted(field.text()));
        return;
    case GdpduForm::Date: {
        const QString date = field.text(QStringLiteral("dd.mm.yyyy"));
        if (!date.isEmpty())
            out.write(gdpduQuoted(date));
        return;
    }
    case GdpduForm::Cents:
        out.write(gdpduCents(field.toInteger()));
        return;
    case GdpduForm::Kind: {
        const qint64 kind = field.toInteger();
        out.write(gdpduQuoted(column.kinds.value(kind >= 0 && kind < column.kinds.size() ? int(kind) : 0)));
        return;
    }
    }
}

} // namespace

QString GdpduQueryTable::columnNames() const
{
    return joined(columns, &GdpduColumn::name);
}

QString GdpduQueryTable::columnTypes() const
{
    return joined(columns, &GdpduColumn::type);
}

QString gdpduQuoted(const QString& value)
{
    return csvQuoted(value);
}

QString gdpduCents(qint64 cents)
{
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const int rest = int((cents < 0 ? -cents : cents) % 100);
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(rest, 2, 10, QLatin1Char('0'));
}

GdpduProgress::GdpduProgress(QProgressDialog* dialog) : m_dialog(dialog) {}

GdpduProgress::~GdpduProgress() = default;

bool GdpduProgress::cancelRequested()
{
    return m_dialog && m_dialog->wasCanceled();
}

bool GdpduProgress::tick()
{
    if (stopped())
        return false;
    if (m_dialog) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - m_lastRepaint >= kRepaintMs) {
            m_lastRepaint = now;
            QCoreApplication::processEvents();
        }
    }
    if (cancelRequested())
        m_cancelled = true;
    return !m_cancelled;
}

void GdpduProgress::setLabel(const QString& text)
{
    if (m_dialog) {
        m_dialog->setLabelText(text);
        QCoreApplication::processEvents();
    }
}

void GdpduProgress::fail(const QString& path, const QString& reason, bool filesChanged)
{
    if (!m_error.isEmpty())
        return;
    m_error = QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), reason);
    m_filesChanged = filesChanged;
}

void GdpduProgress::failWriting(const QString& path, const QString& reason)
{
    fail(path, QStringLiteral("Die Datei konnte nicht geschrieben werden (%1).").arg(reason));
}

GdpduTableFileWriter& GdpduTableFileWriter::bookkeeping()
{
    static GdpduTableFileWriter writer;
    return writer;
}

GdpduTableFileWriter& GdpduTableFileWriter::logbook()
{
    static GdpduTableFileWriter writer;
    return writer;
}

bool GdpduTableFileWriter::mayWrite(const QString& fileName, const QString& stagedPath, bool existsInExport)
{
    const bool exists = existsInExport || QFileInfo::exists(stagedPath);
    if (!m_remember && exists) {
        const int answer = KvoServices::Message::askWithCheckBox(
            vnCommonApplication::commonMainWidget(), QStringLiteral("Vorhandene Dateien überschreiben"),
            KvoServices::MessageText(QStringLiteral("Möchten Sie die vorhandene Export-Datei \"%1\" überschreiben?")).arg(fileName),
            KVO::DialogButton::Yes | KVO::DialogButton::No, KVO::DialogButton::Yes,
            QStringLiteral("Auswahl für weitere Dateien merken?"), &m_remember);
        if (answer == KVO::DialogButton::Yes)
            m_overwrite = true;
        else if (answer == KVO::DialogButton::No)
            m_overwrite = false;
    }
    if (!exists)
        return true;
    if (!m_overwrite)
        return false;
    QFile::remove(stagedPath);
    return true;
}

int GdpduTableFileWriter::write(const GdpduExportSelection& selection, const QString& fileName, const QString& header,
                                const std::function<bool(BufferedTextWriter&)>& records, GdpduProgress& progress)
{
    if (progress.stopped())
        return 0;
    const QString path = QStringLiteral("%1/%2").arg(selection.writeFolder(), fileName);
    const bool staging = !selection.stagingDir.isEmpty();
    const bool existsInExport = staging && !selection.deleteOnCommit.contains(fileName)
                                && QFileInfo::exists(QStringLiteral("%1/%2").arg(selection.exportFolder(), fileName));
    if (!mayWrite(fileName, path, existsInExport))
        return 0;
    progress.setLabel(QStringLiteral("Datei %1 wird geschrieben …").arg(fileName));
    const QString shown = QStringLiteral("%1/%2").arg(selection.exportFolder(), fileName);
    BufferedTextWriter out(path);
    if (!out.open()) {
        progress.failWriting(shown, out.errorString());
        return 0;
    }
    out.write(header);
    out.write('\n');
    const bool complete = records(out);
    out.write('\n');
    if (!out.close()) {
        progress.failWriting(shown, out.errorString());
        return 0;
    }
    return complete && !progress.stopped() ? 1 : 0;
}

int GdpduTableFileWriter::writeQueryTable(const GdpduExportSelection& selection, const QSqlDatabase& connection,
                                          const GdpduQueryTable& table, const QString& suffix,
                                          vnDomDocumentExportTree& tree, GdpduProgress& progress)
{
    const QString fileName = table.stem + suffix + QStringLiteral(".txt");
    const QString names = table.columnNames();
    const int written = write(selection, fileName, names, [&](BufferedTextWriter& out) {
        vnDataSource source(connection, table.sql);
        if (!source.isValid()) {
            progress.fail(fileName, source.lastError());
            return false;
        }
        QList<vnField> fields;
        for (const GdpduColumn& column : table.columns)
            fields.append(source.fields()[column.field]);
        // A table without rows has no record: a record of empty fields would
        // be read as a booking of nothing.
        while (source.fetch()) {
            if (!progress.tick())
                return false;
            for (int i = 0; i < table.columns.size(); ++i) {
                if (i > 0)
                    out.write(';');
                writeField(out, table.columns.at(i), fields.at(i));
            }
            out.write('\n');
        }
        return out.ok();
    }, progress);
    appendGdpduTable(tree, fileName, table.stem, table.description.isEmpty() ? table.stem : table.description, names,
                     table.columnTypes());
    return written;
}

void appendGdpduTable(vnDomDocumentExportTree& tree, const QString& url, const QString& name,
                      const QString& description, const QString& columnNames, const QString& columnTypes)
{
    QDomElement media = tree.getNode(QStringLiteral("Media"), QDomElement(), QString());
    media.appendChild(tree.createTableElement(url, name, description, columnNames, columnTypes));
}

bool prepareGdpduWriteFolder(const GdpduExportSelection& selection)
{
    if (!QFileInfo(selection.targetDir).isDir())
        return false;
    return QDir().mkpath(selection.writeFolder());
}
