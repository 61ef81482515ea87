#pragma once

#include <QFont>
#include <QList>
#include <QString>

// The program's fonts by type. Each type has a size in points that the user
// steps larger and smaller (menu "Schrift und Farben"); the sizes are kept
// in the option file (section "Schrift", key "Typ<n>", whole points) and
// survive a restart.
//
// type  shows                                           default step limits
//   0   window title, panel and section headings         11 pt   1  8-22 semibold
//   1   the application's text: menus, ribbon, lists     10 pt   1  7-20
//   2   tool tips                                          9 pt   1  7-18
//   3   the status bar                                     9 pt   1  7-18
//   4   reserved (the application's size, never stepped)  10 pt   1  7-20
//   5   reserved (the application's size, never stepped)  10 pt   1  7-20
//   6   reserved (the application's size, never stepped)  10 pt   1  7-20
//   7   the start centre's columns                        10 pt   1  7-20
//   8   switch buttons of the start area and filters      10 pt   1  7-20
//   9   emphasis of tool panels (tax slider amounts)      10 pt   1  7-20 semibold
//  10   the navigation                                    10 pt   1  7-20
//  11   a chosen entry (start centre mode, bookings)      10 pt   1  7-20 semibold
//  12   large headings outside the input dialogs          15 pt   1 10-30 semibold
//  13   the input dialog's text                           10 pt   1  7-20
//  14   the input dialog's title                          15 pt   1 10-30 semibold
//  15   the form entry's text                             10 pt   1  7-20
//  16   the form entry's headings                         11 pt   1  8-22 semibold
//
// The style sheet names sizes by type: the word FONT_<n> stands for the size
// of type n ("font-size: FONT_1;" gives "font-size: 10pt;").
class vnFontManager
{
public:
    static constexpr int typeCount = 17;
    static constexpr int applicationType = 1;
    static constexpr int dialogType = 13;

    QFont getFont(int type) const;
    // The size in points; an unknown type has the application's.
    int fontSize(int type) const;
    // Every type's size, in type order.
    QList<int> sizes() const;
    int defaultSize(int type) const;
    int minimumSize(int type) const;
    int maximumSize(int type) const;
    bool isFontMin(int type) const;
    bool isFontMax(int type) const;
    // Steps the size within the limits and keeps it; false when it stays.
    bool incFont(int type, int steps);
    bool decFont(int type, int steps);
    void setToDefault(int type);

    // The application font becomes type 1 and the style sheet follows every
    // type's size.
    void setAppFonts();
    // Hands the scale of the application's text (type 1 against its
    // default) to the widget kit.
    void setKvoSdkFontScale();

    // The style sheet with every FONT_<n> written as its size.
    QString replaceFontSizes(const QString& css) const;

private:
    bool setSize(int type, int size);
};

vnFontManager* vn_getFontManager();
QFont vn_getFont(int type);
