#pragma once

#include "core/model/besitzertype.h"
#include "steuer/KvoSteuerSchieberKategorien/steuerschieberkategorie.h"
#include "taxobjects/steuerhilfen.h"

#include <QString>

#include <memory>

// The data of one slider of the tax slider: a what-if copy of the active
// case's computation, the categories read from it, and the change of the
// current category written into its delta variable. The case's own
// computation is never written and the case never marked as changed: every
// setCategory starts from a fresh copy, and a change lives in the copy until
// the next setCategory.
class vnTaxCategoryData : public TSteuer_Owner
{
    Q_OBJECT

public:
    explicit vnTaxCategoryData(QObject* parent = nullptr);
    ~vnTaxCategoryData() override;

    void releaseComputation() override;

    // The caption of the current category; empty without one.
    QString caption() const;
    // The categories (the savings table reads the result row in it).
    vnTaxCategoryMap* map() const { return m_map.get(); }
    KVO::SteuerSchieberKategorie* currentCategory() const { return m_current; }
    // The copy of the assessment the case files: the copy itself (basic
    // assessment), its joint assessment, or for spouses assessed
    // individually the taxpayer's (owner 1) or else the spouse's; null
    // without a copy.
    TSteuer* whatIfComputation() const;

signals:
    void textChanged(KVO::SteuerSchieberKategorie* category);
    void categoryChanged(KVO::SteuerSchieberKategorie* category);
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    // A note why a change has no effect; nothing shows it yet.
    void hint(const QString& text);

public slots:
    void setCategory(const QString& variable, BesitzerType owner);
    // The slider's amount: the change of the current category.
    void valueChanged(double delta);

private:
    void rebuildWhatIfComputation();
    void applyDelta();

    QString m_variable;
    std::unique_ptr<vnTaxCategoryMap> m_map;
    KVO::SteuerSchieberKategorie* m_current = nullptr;
    TSteuer* m_whatIf = nullptr;
    BesitzerType m_owner = BesitzerMann;
};
