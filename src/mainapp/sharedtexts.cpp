#include "mainapp/sharedtexts.h"

namespace {
#include "mainapp/toolbarimages.inc"

// "%1" in a template is the pixel size.
QString fontSpec(const char* templateText, int pixelSize)
{
    return QString::fromLatin1(templateText).arg(pixelSize);
}
} // namespace

const QString textAlles = QStringLiteral("ALLES");
const QString textListSeparator = QStringLiteral(", ");
const QString textRoot = QStringLiteral("Root");
const QString textSieheAufstellung = QStringLiteral("siehe Aufstellung");
const QString textSieheAufstellungKurz = QStringLiteral("s. Aufst.");
const QString textSpace = QStringLiteral(" ");
const QString textAusDidoImport = QStringLiteral("aus DIDO-Import");
const QString textLtLohnsteuerbescheinigung = QStringLiteral("lt. Lohnsteuerbescheinigung");

const ulqsType bankCsvColumnAliases[kBankCsvColumnAliasCount] = {
    {0x1, QStringLiteral("Buchungsdatum")},
    {0x1, QStringLiteral("BuchDatum")},
    {0x1, QStringLiteral("Datum")},
    {0x1000, QStringLiteral("Wertstellungsdatum")},
    {0x1000, QStringLiteral("WertDatum")},
    {0x2, QStringLiteral("Buchungsbetrag")},
    {0x2, QStringLiteral("Betrag")},
    {0x4, QStringLiteral("1. Verwendungszweck")},
    {0x4, QStringLiteral("VWZ1")},
    {0x4, QStringLiteral("VWZ 1")},
    {0x4, QStringLiteral("Verwendungszweck")},
    {0x4, QStringLiteral("Buchungstext")},
    {0x4, QStringLiteral("BuchText")},
    {0x100, QStringLiteral("2. Verwendungszweck")},
    {0x100, QStringLiteral("VWZ2")},
    {0x100, QStringLiteral("VWZ 2")},
    {0x100, QStringLiteral("VWZ3")},
    {0x100, QStringLiteral("VWZ4")},
    {0x100, QStringLiteral("VWZ5")},
    {0x100, QStringLiteral("VWZ6")},
    {0x100, QStringLiteral("VWZ7")},
    {0x100, QStringLiteral("VWZ8")},
    {0x100, QStringLiteral("VWZ9")},
    {0x100, QStringLiteral("VWZ10")},
    {0x100, QStringLiteral("VWZ11")},
    {0x100, QStringLiteral("VWZ12")},
    {0x100, QStringLiteral("VWZ13")},
    {0x100, QStringLiteral("VWZ14")},
    {0x100, QStringLiteral("VWZ 3")},
    {0x100, QStringLiteral("VWZ 4")},
    {0x100, QStringLiteral("VWZ 5")},
    {0x100, QStringLiteral("VWZ 6")},
    {0x100, QStringLiteral("VWZ 7")},
    {0x100, QStringLiteral("VWZ 8")},
    {0x100, QStringLiteral("VWZ 9")},
    {0x100, QStringLiteral("VWZ 10")},
    {0x100, QStringLiteral("VWZ 11")},
    {0x100, QStringLiteral("VWZ 12")},
    {0x100, QStringLiteral("VWZ 13")},
    {0x100, QStringLiteral("VWZ 14")},
    {0x10, QStringLiteral("Hauptkategorie")},
    {0x10, QStringLiteral("Kategorie")},
    {0x80, QStringLiteral("Unterkategorie")},
    {0x80, QStringLiteral("Unterkat")},
    {0x80000, QStringLiteral("IBAN")},
    {0x80000, QStringLiteral("Empfänger IBAN")},
    {0x80000, QStringLiteral("Kontonummer/IBAN")},
    {0x100000, QStringLiteral("BIC")},
    {0x100000, QStringLiteral("Empfänger BIC")},
    {0x100000, QStringLiteral("BLZ/BIC")},
    {0x20, QStringLiteral("BLZ")},
    {0x20, QStringLiteral("AgBlz")},
    {0x40, QStringLiteral("Kontonummer")},
    {0x40, QStringLiteral("AgKto")},
    {0x200, QStringLiteral("Empfänger/Absender")},
    {0x400, QStringLiteral("Empfänger")},
    {0x800, QStringLiteral("Absender")},
    {0x800, QStringLiteral("AgName1")},
    {0, QString()},
};

const QString fontSpecCourierNew = fontSpec("Courier New,-1,%1,5,75,0,0,0,0,0", 48);
const QString fontSpecTimes = fontSpec("Times,-1,%1,5,75,0,0,0,0,0", 40);
const QString fontSpecArial = fontSpec("Arial,-1,%1,5,50,0,0,0,0,0", 40);
// Made from fontSpecArial, which the order of the definitions above makes first.
const QString fontSpecStandard = fontSpecArial;

const QString sampleLetterFolderTemplate = QStringLiteral("$LHVKUERZEL-Musterschreiben");

#define FENU_TOOLBAR_IMAGE(name) \
    {22, 22, 32, toolbarImage_##name, int(sizeof(toolbarImage_##name)), 0, nullptr, true, #name}

const ToolbarImage toolbarImageTable[kToolbarImageCount] = {
    FENU_TOOLBAR_IMAGE(filesave), FENU_TOOLBAR_IMAGE(print),     FENU_TOOLBAR_IMAGE(undo),
    FENU_TOOLBAR_IMAGE(redo),     FENU_TOOLBAR_IMAGE(editcut),   FENU_TOOLBAR_IMAGE(editcopy),
    FENU_TOOLBAR_IMAGE(editpaste), FENU_TOOLBAR_IMAGE(searchfind), FENU_TOOLBAR_IMAGE(fileopen),
    {0, 0, 0, nullptr, 0, 0, nullptr, false, nullptr},
};
