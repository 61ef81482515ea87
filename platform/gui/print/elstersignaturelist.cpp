#include "gui/print/elstersignaturelist.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/text/checkedreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace KVO {

namespace {

const QString kArray = QStringLiteral("ElsterSigArray");
const QString kChosen = QStringLiteral("ElsterSigAuswahl");
// A list of a few signature images.
constexpr qint64 kMaxJsonBytes = 1 << 20;

} // namespace

QList<ElsterSignatureList::Entry> ElsterSignatureList::entries()
{
    const QString text = vnOptionsGlobal::getOptionData(kArray, OptionSection::Printer).toQString();
    QList<Entry> list;
    for (const QJsonValue& value : KvoPlatformApi::CheckedReader::readJson(text.toUtf8(), kMaxJsonBytes).array()) {
        const QJsonObject object = value.toObject();
        const Entry entry{object.value(QStringLiteral("path")).toString(), object.value(QStringLiteral("name")).toString()};
        if (!entry.path.isEmpty())
            list.append(entry);
    }
    return list;
}

void ElsterSignatureList::setEntries(const QList<Entry>& list)
{
    QJsonArray array;
    for (const Entry& entry : list)
        array.append(QJsonObject{{QStringLiteral("path"), entry.path}, {QStringLiteral("name"), entry.name}});
    vnOptionsGlobal::updateOptionData(DatenTyp(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))),
                                      kArray, OptionSection::Printer);
}

void ElsterSignatureList::add(const QString& path, const QString& name)
{
    QList<Entry> list = entries();
    auto known = std::find_if(list.begin(), list.end(), [&path](const Entry& entry) { return entry.path == path; });
    if (known != list.end())
        known->name = name;
    else
        list.append({path, name});
    setEntries(list);
    choose(name);
}

ElsterSignatureList::Entry ElsterSignatureList::chosen()
{
    const QList<Entry> list = entries();
    const QString name = vnOptionsGlobal::getOptionData(kChosen, OptionSection::Printer).toQString();
    for (const Entry& entry : list) {
        if (entry.name == name)
            return entry;
    }
    return list.value(0);
}

void ElsterSignatureList::choose(const QString& name)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(name), kChosen, OptionSection::Printer);
}

} // namespace KVO
