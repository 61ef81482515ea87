#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class DatenBase;
class FormCatalog;
struct FieldDef;

// One ELSTER identifier of this program and the catalogue field it stands
// for.
struct ElsterKennziffer
{
    QString id;          // seven digits
    QString group;       // the form ("N", "Vorsorgeaufwand")
    QString recordPath;  // "N_[F]\N0001_"
    QString field;       // "n1_Lohnsteuer"

    QString dataPath() const { return recordPath + QLatin1Char('\\') + field; }
};

// The table of ELSTER identifiers (resources/elster/kennziffern.tsv, whose
// head describes the format): what the case's ELSTER data container and the
// import of form test data fill the case through.
class ElsterKennziffernTabelle
{
public:
    // The program's table, read on first use; unreadable lines are logged
    // and left out.
    static const ElsterKennziffernTabelle& instance();
    // The status bit of the values a takeover carries (beside the bits of
    // DatenBase::ValueStatus): the field import of form test data sets it.
    static constexpr unsigned long kTakeoverStatus = 0x2000;
    // Reads a table; each unreadable line is a problem "Zeile N: …".
    static ElsterKennziffernTabelle parse(const QString& text, QStringList* problems);

    const QVector<ElsterKennziffer>& rows() const { return m_rows; }
    // Null for an identifier the table does not have.
    const ElsterKennziffer* find(const QString& id) const;
    // The input field of the catalogue the identifier stands for; null when
    // the catalogue has no such field or it is a derived one.
    static const FieldDef* inputField(const ElsterKennziffer& row, const FormCatalog& catalog);

    // The values of the case (its root) for the identifiers: each one whose
    // field holds a value, as the text a user would enter.
    QMap<QString, QString> valuesOf(const DatenBase& root) const;
    // Stores the values (identifier -> text) in the case, whole or not at
    // all: an identifier the table does not have (passed over with
    // skipUnknown), one without an input field, a text the field refuses
    // are problems, and with any problem nothing is stored. Each stored
    // value gets the status bits (DatenBase::ValueStatus).
    QStringList store(DatenBase& root, const QMap<QString, QString>& values, unsigned long status,
                      bool skipUnknown) const;

private:
    QVector<ElsterKennziffer> m_rows;
    QHash<QString, int> m_index;
};
