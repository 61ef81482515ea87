/*
 * Reads the catalogue files from the resources into records and forms and answers lookups by path.
 * Paths are first reduced to a key, with entry numbers replaced and form paths in capitals, so
 * index() and the lookups must build keys the same way. The lists own the definitions, and the
 * hashes only point to them. instance() takes a read made ahead or reads by itself, logs the
 * errors and installs the catalogue in the data model. bind() turns a dialog path into form,
 * owner, entry and record path.
 */
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include "base/log/vnlog.h"
#include "core/model/vnpath.h"
#include "core/model/datenbase.h"
#include "interview/formcatalogreader.h"
#include "interview/personenlist.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <future>

namespace {

const QString catalogFolder = QStringLiteral(":/forms");

// "{12}" -> "{n}": the key under which list forms and records are found.
QString withEntryPlaceholder(const QString& path, int* entry = nullptr)
{
    static const QRegularExpression number(QStringLiteral("\\{(\\d+)\\}"));
    const QRegularExpressionMatch match = number.match(path);
    // Only the first number is reported, while the replacement covers all of them: "KI0001{2}"
    // gives entry 2. Without a number, and so for "{n}" itself, the entry is 0.
    if (entry)
        *entry = match.hasMatch() ? match.captured(1).toInt() : 0;
    return QString(path).replace(number, QStringLiteral("{n}"));
}

QString formKey(const QString& dlgPath)
{
    return withEntryPlaceholder(dlgPath).toUpper();
}

QString recordKey(const QString& dataPath)
{
    // The placeholder gets a sample number before vnPath parses the path, so a definition's "{n}"
    // and the "{n}" that record() makes of "{2}" meet under one key. An invalid path gives an
    // empty key.
    const vnPath path(QString(dataPath).replace(QLatin1String("{n}"), QLatin1String("{1}")));
    return path.isValid() ? path.genericText() : QString();
}

// Works only from [M] to [F]; for another owner the path comes back unchanged, so an [F] path is
// not turned back.
QString forOwner(QString path, BesitzerType owner)
{
    if (owner == BesitzerFrau)
        path.replace(QLatin1String("[M]"), QLatin1String("[F]"));
    return path;
}

} // namespace

const FieldDef* RecordDef::field(const QString& name) const
{
    for (const FieldDef& f : fields) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

const FieldDef* RecordDef::fieldOfValue(const QString& valueName) const
{
    // The name must be a single path part. The schema has to accept that part as parsed before the
    // bare name is looked up.
    const vnPath value = vnPath::parse(valueName);
    if (!value.isValid() || value.count() != 1)
        return nullptr;
    return schema.field(value.last()) ? field(value.last().name) : nullptr;
}

// Defined here because destroying the lists needs the full RecordDef, which the header only
// declares. A move leaves the definitions at their addresses, so the pointers in the hashes stay
// valid.
FormCatalog::FormCatalog() = default;
FormCatalog::~FormCatalog() = default;
FormCatalog::FormCatalog(FormCatalog&&) noexcept = default;
FormCatalog& FormCatalog::operator=(FormCatalog&&) noexcept = default;

// Has to run again whenever a record or form is added or removed, since the hashes hold plain
// pointers.
void FormCatalog::index()
{
    m_recordsByPath.clear();
    m_formsByPath.clear();
    m_formsById.clear();
    for (const auto& record : m_records) {
        if (!m_recordsByPath.contains(recordKey(record->path)))
            m_recordsByPath.insert(recordKey(record->path), record.get());
        // One definition serves both spouses: a record written with [M] is also found under [F].
        if (record->persons.contains(QStringLiteral("F")))
            m_recordsByPath.insert(recordKey(forOwner(record->path, BesitzerFrau)), record.get());
    }
    for (const auto& form : m_forms) {
        m_formsByPath.insert(formKey(form->dlgPath), form.get());
        if (form->isPerPerson())
            m_formsByPath.insert(formKey(forOwner(form->dlgPath, BesitzerFrau)), form.get());
        m_formsById.insert(form->id, form.get());
    }
}

namespace {

// The catalogue's files as read, to be logged and installed where it is taken.
struct CatalogRead
{
    FormCatalog catalog;
    QStringList errors;
    bool noFiles = false;
};

// This may run on a second thread, so errors are handed back instead of logged here. Reading in
// name order keeps the result the same from run to run; a file that cannot be opened is passed
// over.
CatalogRead readCatalogFiles()
{
    QList<QPair<QString, QByteArray>> files;
    const QStringList names = QDir(catalogFolder).entryList({QStringLiteral("*.forms")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(catalogFolder + QChar('/') + name);
        if (file.open(QIODevice::ReadOnly))
            files.append({name, file.readAll()});
    }
    CatalogRead read;
    read.noFiles = files.isEmpty();
    read.catalog = FormCatalog::read(files, &read.errors);
    return read;
}

// The read ahead (FormCatalog::ReadAhead), until instance() takes it; both
// on the program's first thread.
std::future<CatalogRead>& readAhead()
{
    static std::future<CatalogRead> ahead;
    return ahead;
}

} // namespace

FormCatalog::ReadAhead::ReadAhead()
{
    // Where no thread can be had the read waits for instance().
    readAhead() = std::async(std::launch::async | std::launch::deferred, readCatalogFiles);
}

FormCatalog::ReadAhead::~ReadAhead()
{
    // A read left to instance() (no thread could be had) is not made for nothing.
    std::future<CatalogRead>& ahead = readAhead();
    // wait_for() with zero seconds asks for the state without starting a deferred read, which
    // wait() would run. Once instance() has taken the result, the future is no longer valid.
    if (ahead.valid() && ahead.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        ahead.wait();
}

const FormCatalog& FormCatalog::instance()
{
    static const FormCatalog catalog = [] {
        // get() waits for a running read or runs a deferred one here. Nothing called in this
        // initializer may call instance() again, as re-entering the initialization of a static is
        // undefined.
        CatalogRead read = readAhead().valid() ? readAhead().get() : readCatalogFiles();
        if (read.noFiles)
            vn_logError(QStringLiteral("Formularkatalog: keine Dateien unter %1").arg(catalogFolder));
        for (const QString& error : qAsConst(read.errors))
            vn_logError(QStringLiteral("Formularkatalog: %1").arg(error));
        // The member has to be moved explicitly, as FormCatalog cannot be copied.
        return std::move(read.catalog);
    }();
    static const bool installed = [] {
        RecordSchemas::install([](const QString& genericPath) -> const RecordSchema* {
            // The path is used as the key directly, so it must be spelled as vnPath::genericText()
            // gives it.
            const RecordDef* record = catalog.m_recordsByPath.value(genericPath);
            return record ? &record->schema : nullptr;
        });
        // The person list follows every recomputation of a case.
        DatenBase::addUpdateFunction([](DatenBase* root) {
            if (root->GetProjektIndex().isValid())
                PN(root->GetProjektIndex(), 0)->setAllData();
        });
        return true;
    }();
    Q_UNUSED(installed)
    return catalog;
}

FormCatalog FormCatalog::read(const QList<QPair<QString, QByteArray>>& files, QStringList* errors)
{
    errors->clear();
    FormCatalog catalog;
    FormCatalogReader reader(errors);
    for (const auto& file : files)
        reader.read(file.first, file.second, &catalog);
    // Comes after the last file and before the errors are judged, so a problem reported here
    // empties the result too.
    reader.finish(&catalog);
    if (!errors->isEmpty())
        return FormCatalog();
    return catalog;
}

bool FormItem::isPageName(const QString& name)
{
    static const QRegularExpression page(QStringLiteral("^[A-Za-z0-9_-]+\\.html$"));
    return page.match(name).hasMatch();
}

QString FormItem::pageText(const QString& name)
{
    if (!isPageName(name))
        return QString();
    // The accepted pattern has no slash, so the name cannot lead out of the pages folder.
    QFile file(QStringLiteral(":/pages/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool FormDef::isReadOnly() const
{
    return std::none_of(items.begin(), items.end(),
                        [](const FormItem& item) { return item.kind == FormItem::Input || item.kind == FormItem::List; });
}

const RecordDef* FormCatalog::record(const QString& dataPath) const
{
    // "Ki0001_{2}" becomes "Ki0001_{n}" and then the common key, so the entries of a list share
    // one definition.
    return m_recordsByPath.value(recordKey(withEntryPlaceholder(dataPath)));
}

bool FormCatalog::hasPath(const QString& dataPath) const
{
    return record(dataPath) || field(dataPath);
}

const FieldDef* FormCatalog::field(const QString& dataPath) const
{
    const vnPath parsed(dataPath);
    // The parent path finds the record, and the last part is then looked up among that record's
    // fields.
    const RecordDef* owner = parsed.isValid() ? record(parsed.parentPath().toString()) : nullptr;
    return owner ? owner->fieldOfValue(parsed.last().toString()) : nullptr;
}

const FieldDef* FormCatalog::inputField(const QString& recordPath, const QString& name) const
{
    if (name.contains(vnPath::separator()))
        return field(recordPath + vnPath::separator() + name);
    const RecordDef* own = record(recordPath);
    return own ? own->fieldOfValue(name) : nullptr;
}

const FormDef* FormCatalog::form(const QString& dlgPath) const
{
    return m_formsByPath.value(formKey(dlgPath));
}

const FormDef* FormCatalog::formById(int id) const
{
    return m_formsById.value(id);
}

FormBinding FormCatalog::bind(const QString& dlgPath) const
{
    FormBinding binding;
    int entry = 0;
    const QString key = withEntryPlaceholder(dlgPath, &entry).toUpper();
    const FormDef* found = m_formsByPath.value(key);
    if (!found)
        return binding;
    const bool isList = found->dlgPath.contains(QLatin1String("{n}"));
    // A list form needs an entry of at least 1: "{0}" or a bare "{n}" leaves the binding invalid.
    if (isList && entry < 1)
        return binding;
    binding.form = found;
    binding.entry = isList ? entry : 0;
    // The key holds "{N}" in capitals here, so a number is put in before vnPath reads the owner.
    binding.owner = found->isPerPerson() ? vnPath(QString(key).replace(QLatin1String("{N}"), QLatin1String("{1}"))).getBesitzer()
                                         : found->owner;
    // Rebuilt from the definition, so the path has the catalogue's spelling whatever case the
    // caller used.
    binding.dlgPath = dialogPathFor(*found, binding.owner, binding.entry);
    // A form not kept per person keeps its record path as written, even when its declared owner is
    // BesitzerFrau. For entry 2, "Ki0001_{n}" becomes "Ki0001_{2}".
    binding.recordPath = forOwner(found->recordPath, found->isPerPerson() ? binding.owner : BesitzerMann)
                             .replace(QLatin1String("{n}"), QStringLiteral("{%1}").arg(binding.entry));
    return binding;
}

QString FormCatalog::dialogPathFor(const FormDef& form, BesitzerType owner, int entry)
{
    // The entry matters only where the path has "{n}"; 0 there gives "{0}", which bind() refuses.
    return forOwner(form.dlgPath, form.isPerPerson() ? owner : BesitzerMann)
        .replace(QLatin1String("{n}"), QStringLiteral("{%1}").arg(entry));
}

QStringList FormCatalog::recordPathsOfTopic(const QString& key) const
{
    QStringList paths;
    for (const auto& record : m_records) {
        if (record->topic != key)
            continue;
        // Paths are given as the catalogue writes them, so a "{n}" stays in place.
        paths.append(record->path);
        if (record->persons.contains(QStringLiteral("F")))
            paths.append(forOwner(record->path, BesitzerFrau));
    }
    return paths;
}

QString FormCatalog::editPathOfRecord(const QString& dataPath) const
{
    const RecordDef* edited = record(dataPath);
    if (!edited)
        return QString();
    int entry = 0;
    withEntryPlaceholder(dataPath, &entry);
    // The key comes from the definition's path, not the caller's, so an [F] path also finds a form
    // written with [M]; dialogPathFor() then puts the owner back. The first matching form in
    // catalogue order is taken.
    const QString key = recordKey(edited->path);
    for (const auto& form : m_forms) {
        if (!form->recordPath.isEmpty() && recordKey(form->recordPath) == key)
            return dialogPathFor(*form, vnPath(dataPath).getBesitzer(), entry);
    }
    return QString();
}

BesitzerType FormCatalog::ownerOfRecord(const QString& dataPath) const
{
    const RecordDef* found = record(dataPath);
    // A path the catalogue does not know still gets the owner it names itself.
    if (found && found->owner != BesitzerKeiner)
        return found->owner;
    return vnPath(dataPath).getBesitzer();
}

const QStringList& FormCheck::classes()
{
    static const QStringList known = {QStringLiteral("Fehler"), QStringLiteral("Pflicht"), QStringLiteral("Unstimmig"),
                                      QStringLiteral("ELSTER"), QStringLiteral("Hinweis"), QStringLiteral("Tipp")};
    return known;
}

QString vn_getLastEditPath(const DatenBase* data)
{
    return data ? FormCatalog::instance().editPathOfRecord(data->GetPath()) : QString();
}
