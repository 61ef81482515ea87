#include "banking/bankingcategories.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

constexpr int kFormat = 1;
constexpr int kMaxDepth = 8;

struct TreeReader
{
    QVector<BankingCategory>& out;
    QSet<QString> seen;
    QString error;

    bool readLevel(const QJsonArray& entries, const QString& parentId, int depth)
    {
        static const QRegularExpression sevenDigits(QStringLiteral("^\\d{7}$"));
        if (depth > kMaxDepth)
            return failed(QStringLiteral("Kategorien zu tief verschachtelt"));
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            BankingCategory category;
            category.id = entry.value(QStringLiteral("id")).toString();
            category.name = entry.value(QStringLiteral("name")).toString();
            category.parentId = parentId;
            category.number = out.size() + 1;
            if (!sevenDigits.match(category.id).hasMatch() || category.name.isEmpty())
                return failed(QStringLiteral("Kategorie ohne siebenstellige Kennung oder Namen: %1").arg(category.id));
            if (seen.contains(category.id))
                return failed(QStringLiteral("Kategorie %1 doppelt").arg(category.id));
            seen.insert(category.id);
            for (const QJsonValue& fragment : entry.value(QStringLiteral("fragments")).toArray())
                category.fragments.append(fragment.toString());
            if (category.fragments.contains(QString()))
                return failed(QStringLiteral("Kategorie %1 mit leerem Pfadteil").arg(category.id));
            category.field = entry.value(QStringLiteral("field")).toString();
            if (!category.field.isEmpty()
                && std::none_of(category.fragments.cbegin(), category.fragments.cend(), [&category](const QString& f) {
                       return category.field.startsWith(f + QLatin1Char('\\'));
                   }))
                return failed(QStringLiteral("Feld der Kategorie %1 liegt in keinem ihrer Formulare").arg(category.id));
            out.append(category);
            const QJsonValue children = entry.value(QStringLiteral("children"));
            if (!children.isUndefined() && !children.isArray())
                return failed(QStringLiteral("Unterkategorien von %1 sind keine Liste").arg(category.id));
            if (!readLevel(children.toArray(), category.id, depth + 1))
                return false;
        }
        return true;
    }

    bool failed(const QString& text)
    {
        error = text;
        return false;
    }
};

} // namespace

bool BankingCategories::read(const QString& path, QVector<BankingCategory>& categories, QString* error)
{
    categories.clear();
    QFile file(path);
    QString reason;
    QJsonParseError parseError;
    QJsonDocument document;
    if (!file.open(QIODevice::ReadOnly))
        reason = QStringLiteral("%1 nicht lesbar").arg(path);
    else if (document = QJsonDocument::fromJson(file.readAll(), &parseError);
             parseError.error != QJsonParseError::NoError || !document.isObject()
             || document.object().value(QStringLiteral("format")).toInt() != kFormat)
        reason = QStringLiteral("%1 ist kein Kategorienbaum").arg(path);
    if (reason.isEmpty()) {
        QVector<BankingCategory> read;
        TreeReader reader{read, {}, {}};
        if (reader.readLevel(document.object().value(QStringLiteral("categories")).toArray(), QString(), 0)) {
            categories = read;
            return true;
        }
        reason = reader.error;
    }
    if (error)
        *error = reason;
    return false;
}

const QVector<BankingCategory>& BankingCategories::builtIn()
{
    static const QVector<BankingCategory> categories = [] {
        QVector<BankingCategory> read;
        QString error;
        if (!BankingCategories::read(builtInPath(), read, &error))
            vn_logError(QStringLiteral("Buchungskategorien: %1").arg(error));
        return read;
    }();
    return categories;
}

const BankingCategory* BankingCategories::find(const QString& id)
{
    for (const BankingCategory& category : builtIn()) {
        if (category.id == id)
            return &category;
    }
    return nullptr;
}
