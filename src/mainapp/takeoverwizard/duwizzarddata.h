#pragma once

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"

#include <QString>
#include <QStringList>

// The state of one run of the takeover wizard, as values of a data object
// the wizard's pages bind by name (all names begin with "due_"): the scope
// ("due_Umfang": 0 choose themes on page 2, 1 take everything over from
// page 1, 2 end on page 1 without a takeover), the persons to take over,
// one flag per theme button of page 2 ("due_Navibutton[n]", 0 to 299), the
// description of the earlier case and the person icons. Made by name
// ("DUWizzardData") for the wizard, which it lives as long as.
class DUWizzardData : public DatenBase
{
public:
    static QString className() { return QStringLiteral("DUWizzardData"); }
    static constexpr int kNaviButtons = 300;
    static constexpr int kThemeFilters = 30;
    static constexpr int kDialogId = 31260;

    DUWizzardData();

    // The variable names in declaration order: per button index the button
    // and, below 30, the four theme-filter values (read by no step of the
    // wizard), then the scalars.
    static const QStringList& variableNames();
    // Declares the variables with their defaults when none is declared yet;
    // the number of variables.
    int initVars();
    // The defaults of the scope and the person flags.
    void Clear();

    // For a divorced couple the person toggles exclude each other.
    int postEditDB(const QString& name, int) override;

    // The description of the earlier case for page 1, from the properties
    // of the active case (refreshed first): mode title, persons, last
    // change, filing, file name and folder, and the person names and icons.
    void buildDateiInfo();
    // The icon key of person 1 (taxpayer), 2 (spouse) or 3 (the couple) by
    // the couple's genders.
    static QString getGeschlechterIcon(int person);
    // Which persons may be taken over: divorce in the takeover year (one of
    // the two, scope 0), widowhood in the tax year, no spouse entered.
    void pruefeFamilienstand();

    // A theme button's flag; an index outside 0 to 299 is logged and reads
    // or writes element 0.
    bool naviButton(int index) const;
    void setNaviButton(int index, bool on);
    static QString naviButtonName(int index);

    int umfang() const { return getValue(QStringLiteral("due_Umfang")).toInt(); }
    bool flag(const QString& name) const { return getValue(name).toBool(); }
    QString text(const QString& name) const { return getValue(name).toQString(); }
    void setFlag(const QString& name, bool on) { setValue(name, DatenTyp(on)); }
    void setText(const QString& name, const QString& text) { setValue(name, DatenTyp(text)); }

private:
    void resetPersons();
    static int checkedIndex(int index);
};
