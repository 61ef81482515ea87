#pragma once

#include "core/flags/vnstatusflags.h"

#include <QString>

#include <map>
#include <memory>

class TSteuer;

// One row of the tax slider's fixed table: a category of the computation
// (kind 0) or the result row (kind 2). owner is the person the computation
// knows (0 taxpayer, 1 spouse, 2 both); deltaPath the variable that takes a
// change, empty for the result row; deltaId the category code passed to
// TSteuer::get_delta_Schwellwert.
struct vnTaxSliderCategoryRow
{
    QString variable;
    int owner;
    QString caption;
    int kind;
    QString deltaPath;
    int deltaId;
};

// The 28 rows (the taxpayer's 9 categories, the same 9 of the spouse with
// "[1]" in place of "[0]", 9 of both, then the result row
// "ZahlungErstattungAbschlusszahlung") and a closing row with an empty
// variable path; built once.
const vnTaxSliderCategoryRow* taxSliderCategoryTable();

namespace KVO {

// One category of the tax slider with its amounts in one computation.
class SteuerSchieberKategorie
{
public:
    enum Kind { Category = 0, Result = 2 };
    // Base mode reads the amount without change; delta mode after a change.
    enum Mode { BaseMode, DeltaMode };
    // Bits of the flags (TSteuer::get_delta_Schwellwert).
    enum Flag : unsigned long {
        BelowThresholdNoEffect = 1,
        AboveLimitNoEffect = 2,
        WorksOnReduction = 4,
        NoEffect = 16
    };

    SteuerSchieberKategorie() = default;
    explicit SteuerSchieberKategorie(const vnTaxSliderCategoryRow& row);

    // Owner 2, empty texts, kind 0, delta id 0, every amount 0, no flags.
    void reset();
    bool hasDeltaVariable() const { return !deltaPath.isEmpty(); }
    bool isWithoutEffect() const { return hasDeltaVariable() && flags.isFlag(NoEffect); }
    // The flags hold 4 and neither 1 nor 2: the slider works on a reduction
    // of a shown amount, and a change goes into the delta variable negated.
    bool isPlainReduction() const;
    // Reads the amounts from the computation (nothing without one); an
    // unknown variable is logged and leaves the amounts as they were.
    void readValues(TSteuer* computation, Mode mode);
    // The slider's range (and step) from the base value and the flags.
    void computeRange();
    // Why a change would have no effect, after the flags and amounts; empty
    // when it would have one or the flags say nothing.
    QString hintText() const;

    QString variable;
    int owner = 2;
    QString caption;
    int kind = Category;
    QString deltaPath;
    int deltaId = 0;
    double baseValue = 0;
    double delta = 0;
    double newValue = 0;
    double threshold = 0;
    double limit = 0;  // the texts call it "Schwellwert"
    vnStatusFlags flags;
    double range = 0;
    // The scale's unit derived with the range (1, 10 or 100, negative for a
    // negative range); nothing evaluates it.
    double step = 0;

private:
    bool readVariable(TSteuer* computation, double* value) const;
};

} // namespace KVO

// Every category of the table by variable path, owning them.
class vnTaxCategoryMap
{
public:
    // A record per table row, read from the computation in the mode.
    void build(TSteuer* computation, KVO::SteuerSchieberKategorie::Mode mode);
    // Reads every record again, in key order.
    void refresh(TSteuer* computation, KVO::SteuerSchieberKategorie::Mode mode);
    // Null for a path that is no row.
    KVO::SteuerSchieberKategorie* find(const QString& variable) const;
    int size() const { return int(m_records.size()); }

private:
    std::map<QString, std::unique_ptr<KVO::SteuerSchieberKategorie>> m_records;
};
