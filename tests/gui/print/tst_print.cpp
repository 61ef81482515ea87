#include "casefixture.h"
#include "core/options/vnoption.h"
#include "fenutest.h"

#include "core/options/optionnames.h"
#include "core/options/optionstore.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/print/epa.h"
#include "gui/print/formadjustment.h"
#include "gui/print/formadjustmentdialog.h"
#include "gui/print/formdocumentpainter.h"
#include "gui/print/formulardruck.h"
#include "gui/print/pdffile.h"
#include "gui/print/vnprinterlist.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/style/vnicons.h"
#include "interview/formcatalog.h"
#include "interview/formularinhalt.h"
#include "interview/formularseiten.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <limits>

namespace {

const QString kFirstName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
const QString kWageTaxpayer = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kWageSpouse = QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn");

QString tableLine(const QString& fields)
{
    return QString(fields).replace(QLatin1Char('|'), QLatin1Char('\t'));
}

// Where the first word of the PDF's first page stands (pdftotext -bbox), in
// points; null when it cannot be read.
// The box of the first word on page 1 of the PDF (the first with the text,
// when one is given), in points; empty when there is none.
QRectF wordBox(const QString& pdftotext, const QString& pdf, const QString& text = QString())
{
    QProcess run;
    run.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                          QStringLiteral("1"), pdf, QStringLiteral("-")});
    run.waitForFinished(30000);
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                          "yMax=\"([0-9.]+)\">%1")
                               .arg(text.isEmpty() ? QStringLiteral("[^<]") : QRegularExpression::escape(text)))
            .match(QString::fromUtf8(run.readAllStandardOutput()));
    if (!word.hasMatch())
        return QRectF();
    return QRectF(QPointF(word.captured(1).toDouble(), word.captured(2).toDouble()),
                  QPointF(word.captured(3).toDouble(), word.captured(4).toDouble()));
}

QPointF firstWordAt(const QString& pdftotext, const QString& pdf)
{
    return wordBox(pdftotext, pdf).topLeft();
}

// A sheet of the document as the printer gets it.
QImage sheet(const FormDocumentPainter& painter, int page)
{
    QImage image(FormDocumentPainter::pageSize().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter paint(&image);
    painter.paintPage(&paint, page);
    return image;
}

} // namespace

class PrintTest : public QObject
{
    Q_OBJECT

private slots:
    // No option of an earlier test function.
    void init()
    {
        FenuTest::removeOptionFile();
        FenuTest::resetGlobalState();
    }

    // The program's own tables read without a fault.
    void programTablesRead()
    {
        QVERIFY(!FormularSeitenTabelle::instance().rows().isEmpty());
        QVERIFY(FormularSeitenTabelle::instance().row(2553));
        QVERIFY(!vnCommandDefinition::instance().isEmpty());
        for (const vnCommandDef& command : vnCommandDefinition::instance().commands()) {
            if (!command.icon.isEmpty())
                QVERIFY2(vn_hasIconKey(command.icon), qPrintable(command.key));
        }
    }

    void pageTableRefusesBadRows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("fields") << tableLine("2101|3|AA[M]\\AA0001|-|-") << QStringLiteral("sechs Felder");
        QTest::newRow("number") << tableLine("0|3|AA[M]\\AA0001|-|-|-") << QStringLiteral("Seitennummer");
        QTest::newRow("kind") << tableLine("2101|4|AA[M]\\AA0001|-|-|-") << QStringLiteral("Art");
        QTest::newRow("no such form") << tableLine("2101|3|XY[M]\\XY0001|-|-|-") << QStringLiteral("kein Formular");
        QTest::newRow("no such page") << tableLine("2101|1|summary|-|-|Titel") << QStringLiteral("kein Formular");
        QTest::newRow("mask") << tableLine("2101|3|AA[M]\\AA0001|x|-|-") << QStringLiteral("Modusmaske");
        QTest::newRow("title of a made page") << tableLine("2101|1|checklist|-|-|-") << QStringLiteral("Titel fehlt");
        QTest::newRow("twice") << tableLine("2101|3|AA[M]\\AA0001|-|-|-") + QLatin1Char('\n') + tableLine("2101|3|AA[M]\\AA0006|-|-|-")
                               << QStringLiteral("doppelt");
    }

    void pageTableRefusesBadRows()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        QStringList errors;
        const FormularSeitenTabelle table = FormularSeitenTabelle::read(line.toUtf8(), FormCatalog::instance(), &errors);
        QVERIFY(table.rows().isEmpty());
        QVERIFY2(!errors.isEmpty() && errors.last().contains(error), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    // A business return names its firm and owner from the company data,
    // which it heads as such; the persons of an income-tax return stay out.
    void businessReturnNamesTheFirm()
    {
        CaseFixture fixture;
        fixture.steuer()->setProgramMode(PROGRAM_MODE::UST_VA);
        const QString company = QStringLiteral("Kont_[M]\\Stamm001_\\");
        fixture.set(company + QStringLiteral("st1_Firma"), DatenTyp(QStringLiteral("Werkstatt Muster")));
        fixture.set(company + QStringLiteral("st1_VornameUnternehmer"), DatenTyp(QStringLiteral("Erika")));
        fixture.set(company + QStringLiteral("st1_NachnameUnternehmer"), DatenTyp(QStringLiteral("Muster")));
        FormularType content(ProjektIndex::defaultIndex());
        QCOMPARE(content.headLines(),
                 (QStringList{QStringLiteral("Unternehmen: Werkstatt Muster"), QStringLiteral("Inhaber: Erika Muster")}));
        const FormularSeite* firm = content.findPage(Identifikator(2131, 0, BesitzerMann, 3, 0, 0));
        QVERIFY(firm);
        QCOMPARE(firm->content().group, QStringLiteral("Unternehmensdaten"));
    }

    // The contents hold a page per form with values and owner, the
    // computation as an annex of the income-tax modes; identifiers name
    // pages with or without owner and entry.
    void formContentsOfACase()
    {
        CaseFixture fixture;
        fixture.steuer()->setProgramMode(PROGRAM_MODE::EST);
        fixture.set(kFirstName, DatenTyp(QStringLiteral("Erika")));
        fixture.set(kWageTaxpayer, DatenTyp::amount(42000));
        fixture.set(kWageSpouse, DatenTyp::amount(1000));
        FormularType content(ProjektIndex::defaultIndex());
        const FormularSeite* wageTaxpayer = content.findPage(Identifikator(2110, 0, BesitzerMann, 3, 0, 0));
        QVERIFY(wageTaxpayer);
        QCOMPARE(wageTaxpayer->dlgPath(), QStringLiteral("N[M]\\N0001"));
        QVERIFY(wageTaxpayer->content().rows.contains({false, QStringLiteral("Bruttoarbeitslohn (Zeile 3)"),
                                                       QStringLiteral("42.000,00 €")}));
        QCOMPARE(content.findPage(Identifikator(2110, 0, BesitzerFrau, 3, 0, 0))->owner(), BesitzerFrau);
        QCOMPARE(content.findPage(Identifikator(2110, 0, BesitzerBeide, 3, 0, 0)), wageTaxpayer);
        QVERIFY(!content.findPage(Identifikator(2111, 0, BesitzerBeide, 3, 0, 0)));
        QVERIFY(content.findPage(Identifikator(2553, 0, BesitzerBeide, 1, 0, 0)));
        QVERIFY(content.check(2110, 0, 0));
        QVERIFY(!content.check(2161, 9, 1));

        // Annexes go and come back by number.
        FormularSeite* annexes = content.AllgAnlagen(3);
        QVERIFY(annexes->delAnlage(2553));
        QVERIFY(!content.findPage(Identifikator(2553, 0, 3, 1, 0, 0)));
        annexes->insertAnlage(2553, nullptr, 0);
        QCOMPARE(content.findPage(Identifikator(2553, 0, 3, 1, 0, 0))->title(), QStringLiteral("Berechnung der Einkommensteuer"));
    }

    // An HTML page draws the program's pictures ("kvo://image/...") and
    // never loads a file by its name.
    void htmlPagesDrawOurPictures()
    {
        FormDocument document;
        document.title = QStringLiteral("Test");
        FormDocumentForm form;
        form.title = QStringLiteral("Seite");
        form.html = QStringLiteral("<img src=\"kvo://image/STEUERSCH_PFEILE_ROT\" width=\"200\" height=\"200\">"
                                   "<img src=\"/etc/hostname\" width=\"10\" height=\"10\">");
        document.forms.append(form);
        const QImage page = sheet(FormDocumentPainter(document), 0);
        int reddish = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                reddish += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        }
        QVERIFY(reddish > 100);
    }

    // An HTML page longer than a sheet begins on the first sheet, under the
    // document's head with its group's heading, or under a form of rows
    // before it: the first sheet is written down to its foot, never the head
    // or a heading alone.
    void longHtmlBeginsOnTheFirstSheet_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("formBefore");
        QTest::addColumn<QString>("html");
        QString paragraphs;
        QString rows;
        for (int i = 0; i < 150; ++i) {
            paragraphs += QStringLiteral("<p>Zeile %1 der Berechnung</p>").arg(i);
            rows += QStringLiteral("<tr><td>Zeile %1</td><td align=\"right\">%1,00 €</td></tr>").arg(i);
        }
        QTest::newRow("first, in a group") << QStringLiteral("Berechnungen") << false << paragraphs;
        QTest::newRow("after a form of rows") << QString() << true
                                              << QStringLiteral("<table width=\"100%\">") + rows + QStringLiteral("</table>");
    }

    void longHtmlBeginsOnTheFirstSheet()
    {
        QFETCH(QString, group);
        QFETCH(bool, formBefore);
        QFETCH(QString, html);
        FormDocument document;
        document.title = QStringLiteral("Einkommensteuererklärung 2017");
        document.headLines = QStringList{QStringLiteral("Steuerpflichtige Person: Erika Muster"), QStringLiteral("Familienstand: ledig")};
        if (formBefore) {
            FormDocumentForm rowsForm;
            rowsForm.title = QStringLiteral("Persönliche Angaben");
            rowsForm.rows = {{false, QStringLiteral("Name"), QStringLiteral("Muster")},
                             {false, QStringLiteral("Vorname"), QStringLiteral("Erika")}};
            document.forms.append(rowsForm);
        }
        FormDocumentForm form;
        form.title = QStringLiteral("Berechnung der Einkommensteuer");
        form.group = group;
        form.html = html;
        document.forms.append(form);
        const FormDocumentPainter painter(document);
        QVERIFY(painter.pageCount() >= 2);
        const QImage page = sheet(painter, 0);
        int inked = 0;
        for (int y = page.height() * 3 / 4; y < page.height() * 9 / 10; ++y) {
            for (int x = 0; x < page.width(); ++x)
                inked += qGray(page.pixel(x, y)) < 128;
        }
        QVERIFY(inked > 100);
    }

    // A heading never stands alone at a sheet's foot: with any number of
    // lines before it, it is on the sheet of its first two rows (and some
    // of those numbers put it there alone without the rule).
    void headingGoesWithItsFirstRows()
    {
        int splitBefore = 0;
        for (int lines = 0; lines < 40; ++lines) {
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setPageSize(QSizeF(400, 300));
            QString html;
            for (int i = 0; i < lines; ++i)
                html += QStringLiteral("<p>Zeile %1</p>").arg(i);
            html += QStringLiteral("<h3>Außergewöhnliche Belastungen</h3><table cellpadding=\"3\">");
            for (int row = 0; row < 4; ++row)
                html += QStringLiteral("<tr><td>Posten %1</td><td>%1,00 €</td></tr>").arg(row);
            document.setHtml(html + QStringLiteral("</table>"));
            const auto pages = [&document] {
                QTextBlock heading = document.begin();
                while (heading.blockFormat().headingLevel() == 0)
                    heading = heading.next();
                const QAbstractTextDocumentLayout* layout = document.documentLayout();
                const qreal sheet = document.pageSize().height();
                const auto pageOf = [&](const QTextBlock& block) {
                    const QRectF box = layout->blockBoundingRect(block);
                    return int((box.bottom() - 0.5) / sheet);
                };
                // The heading, the first row's cells, the second row's cells.
                QTextBlock block = heading;
                QList<int> shown{pageOf(heading)};
                for (int i = 0; i < 4; ++i) {
                    block = block.next();
                    shown.append(pageOf(block));
                }
                return shown;
            };
            const QList<int> before = pages();
            splitBefore += before.last() != before.first();
            FormDocumentPainter::keepTogether(document);
            const QList<int> after = pages();
            QVERIFY2(after.count(after.first()) == after.size(), qPrintable(QString::number(lines)));
        }
        QVERIFY(splitBefore > 0);
    }

    // The page tree marks the persons the "Printer" options choose and hands
    // out the marked pages of an owner.
    void pageTreeFollowsThePersons_data()
    {
        QTest::addColumn<int>("taxpayer"); // -1: option not set
        QTest::addColumn<int>("spouse");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QList<int>>("owners");
        QTest::newRow("options not set, both") << -1 << -1 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("taxpayer only") << 1 << 0 << 3 << QList<int>{1, 3};
        QTest::newRow("spouse only") << 0 << 1 << 3 << QList<int>{2, 3};
        QTest::newRow("both, asked for the spouse") << 1 << 1 << 2 << QList<int>{2, 3};
    }

    void pageTreeFollowsThePersons()
    {
        QFETCH(int, taxpayer);
        QFETCH(int, spouse);
        QFETCH(int, owner);
        QFETCH(QList<int>, owners);
        CaseFixture fixture;
        fixture.set(kWageTaxpayer, DatenTyp::amount(42000));
        fixture.set(kWageSpouse, DatenTyp::amount(1000));
        fixture.set(QStringLiteral("Ad_[M]\\Ad0020_\\ad20_IBAN_Eingabe"), DatenTyp(QStringLiteral("DE02120300000000202051")));
        if (taxpayer >= 0)
            vnOptionsGlobal::updateOptionData(DatenTyp(taxpayer), OptionKey::AuswahlStpfl, OptionSection::Printer);
        if (spouse >= 0)
            vnOptionsGlobal::updateOptionData(DatenTyp(spouse), OptionKey::AuswahlGatte, OptionSection::Printer);
        FormularType content(ProjektIndex::defaultIndex());
        const std::unique_ptr<vnFviewTreeNode> tree(vn_buildAndInitFviewTree(&content));
        declSlist<DruckSeite> pages;
        tree->getSelected(&pages, 3, owner, 1, false, true, 0);
        QList<int> seen;
        for (int i = 0; i < pages.count(); ++i) {
            if (!seen.contains(pages.at(i)->id.besitzer()))
                seen.append(pages.at(i)->id.besitzer());
        }
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, owners);
    }

    // The flag word carries exactly the bits the options set.
    void printerFlagWord_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bits");
        QTest::newRow("client copy") << QString(OptionKey::AusdruckMandant) << 1 << 0x400;
        QTest::newRow("own copy") << QString(OptionKey::AusdruckEigeneUnterlagen) << 1 << 0x800;
        QTest::newRow("tax office copy") << QString(OptionKey::AusdruckFinanzamt) << 1 << 0x1000;
        QTest::newRow("ELSTER") << QString(OptionKey::Abgabeart) << 2 << 0x2000;
        QTest::newRow("ELSTER with signature") << QString(OptionKey::Abgabeart) << 4 << 0x10000;
        QTest::newRow("paper") << QString(OptionKey::Abgabeart) << 1 << 0;
        QTest::newRow("taxpayer") << QString(OptionKey::AuswahlStpfl) << 1 << 0x20000;
        QTest::newRow("spouse") << QString(OptionKey::AuswahlGatte) << 1 << 0x40000;
    }

    void printerFlagWord()
    {
        QFETCH(QString, key);
        QFETCH(int, value);
        QFETCH(int, bits);
        for (const QString& option : {QString(OptionKey::AusdruckMandant), QString(OptionKey::AusdruckEigeneUnterlagen),
                                      QString(OptionKey::AusdruckFinanzamt), QString(OptionKey::Abgabeart),
                                      QString(OptionKey::AuswahlStpfl), QString(OptionKey::AuswahlGatte)})
            vnOptionsGlobal::updateOptionData(DatenTyp(0), option, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(value), key, OptionSection::Printer);
        EPA_ info;
        QCOMPARE(info.getOption(0xFFFFFFFF, true), static_cast<unsigned long>(bits));
        vnOptionsGlobal::updateOptionData(DatenTyp(0), key, OptionSection::Printer);
        QCOMPARE(info.getOption(0xFFFFFFFF, false), static_cast<unsigned long>(bits));
    }

    // Persons never chosen count as chosen: restoring the options from the
    // word keeps them printed.
    void unsetPersonsArePrinted()
    {
        EPA_ info;
        QCOMPARE(info.getOption(EPA_::AuswahlStpfl | EPA_::AuswahlGatte, true),
                 static_cast<unsigned long>(EPA_::AuswahlStpfl | EPA_::AuswahlGatte));
    }

    void copiesFromTheOptions()
    {
        QCOMPARE(FormularDruck::copyLines(), QStringList{QString()});
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::AusdruckFinanzamt, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::AusdruckEigeneUnterlagen, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(2), OptionKey::AusdruckAnzahl, OptionSection::Printer);
        QCOMPARE(FormularDruck::copyLines(),
                 (QStringList{QStringLiteral("Exemplar für das Finanzamt"), QStringLiteral("Exemplar für das Finanzamt"),
                              QStringLiteral("Exemplar für Ihre Unterlagen"), QStringLiteral("Exemplar für Ihre Unterlagen")}));
    }

    // The tax office's copy reads like a return: the personal data with
    // marital status, religion and bank account, the forms under the
    // official forms in their order (the main form before its annexes
    // whatever the page numbers), and never the program's computation
    // headed like a notice ("Bescheid"), which only the own copy carries.
    void taxOfficeCopyReadsLikeAReturn()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils, scripts/setup) is not installed");
        CaseFixture fixture;
        fixture.steuer()->setProgramMode(PROGRAM_MODE::EST);
        fixture.set(kFirstName, DatenTyp(QStringLiteral("Erika")));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit"), DatenTyp(QDate(2001, 6, 1)));
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Religion"), DatenTyp(2));
        fixture.set(QStringLiteral("Ad_[M]\\Ad0020_\\ad20_IBAN_Eingabe"), DatenTyp(QStringLiteral("DE89 3704 0044 0532 0130 00")));
        fixture.set(kWageTaxpayer, DatenTyp::amount(42000));
        fixture.set(QStringLiteral("Vor_[M]\\Vor0001_\\vor1_KVGesetzlich"), DatenTyp::amount(3000));
        fixture.set(QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Vorname"), DatenTyp(QStringLiteral("Paul")));
        FormularType content(ProjektIndex::defaultIndex());
        QTemporaryDir dir;
        const auto textOf = [&](const QString& copy) {
            const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(copy.size()));
            if (!FormularDruck::print(content, content.allPages(), {copy}, {vnPrinterList::pdfPrinterName(), pdf}))
                return QString();
            QProcess run;
            run.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
            run.waitForFinished(30000);
            return QString::fromUtf8(run.readAllStandardOutput());
        };
        const QString taxOffice = textOf(FormularTypeBase::taxOfficeCopyLine());
        for (const char* part : {"Exemplar für das Finanzamt", "Familienstand: verheiratet seit 01.06.2001",
                                 "Religion: römisch-katholisch", "Bankverbindung: IBAN DE89 3704 0044 0532 0130 00",
                                 "Bruttoarbeitslohn"})
            QVERIFY2(taxOffice.contains(QString::fromUtf8(part)), qPrintable(QString::fromUtf8(part) + QChar('\n') + taxOffice));
        QVERIFY2(!taxOffice.contains(QStringLiteral("Bescheid")), qPrintable(taxOffice));
        int at = 0;
        for (const char* group : {"Hauptvordruck (ESt 1 A)", "Persönliche Daten", "Bankverbindung", "Anlage N", "Lohnsteuerbescheinigung",
                                  "Anlage Vorsorgeaufwand", "Versicherungen", "Anlage Kind", "Angaben zum 1. Kind"}) {
            const int next = taxOffice.indexOf(QString::fromUtf8(group), at);
            QVERIFY2(next > at, qPrintable(QString::fromUtf8(group) + QChar('\n') + taxOffice));
            at = next;
        }
        QVERIFY(textOf(QStringLiteral("Exemplar für Ihre Unterlagen")).contains(QStringLiteral("Bescheid")));
    }

    // The computation alone holds nothing for the tax office: its copy is
    // left out and the own copy prints; nothing for any copy fails.
    void copyWithNothingIsLeftOut()
    {
        CaseFixture fixture;
        fixture.steuer()->setProgramMode(PROGRAM_MODE::EST);
        FormularType content(ProjektIndex::defaultIndex());
        QList<const FormularSeite*> computation;
        for (const FormularSeite* page : content.allPages()) {
            if (page->kind() == FormularSeitenTabelle::Computation && !page->content().isEmpty())
                computation.append(page);
        }
        QVERIFY(!computation.isEmpty());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("berechnung.pdf"));
        const FormularDruck::Target target{vnPrinterList::pdfPrinterName(), pdf};
        QVERIFY(FormularDruck::print(content, computation,
                                     {FormularTypeBase::taxOfficeCopyLine(), QStringLiteral("Exemplar für Ihre Unterlagen")},
                                     target));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(!FormularDruck::print(content, computation, {FormularTypeBase::taxOfficeCopyLine()},
                                      {vnPrinterList::pdfPrinterName(), dir.filePath(QStringLiteral("amt.pdf"))}));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("amt.pdf"))));
    }

    // A PDF replaces the file only when whole; a failed printout leaves the
    // old file and nothing beside it.
    void pdfIsWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("druck.pdf"));
        const auto onePage = [](QPrinter& printer) {
            QPainter painter(&printer);
            painter.drawText(100, 100, QStringLiteral("Seite"));
            return painter.end();
        };
        QVERIFY(PdfFile::print(path, QStringLiteral("Test"), onePage));
        QVERIFY(PdfFile::isComplete(path));
        QVERIFY(FenuTest::isPrivateFile(path));
        const QByteArray first = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        QVERIFY(!PdfFile::print(path, QStringLiteral("Test"), [](QPrinter&) { return false; }));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), first);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("druck.pdf")});

        QVERIFY(!PdfFile::print(QStringLiteral("/proc/fenu-nicht-beschreibbar/druck.pdf"), QStringLiteral("Test"), onePage));
    }

    // The offsets a user may type: -20 to +20 mm in steps of 0.5 mm.
    void formAdjustmentValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("mm");  // NaN: refused
        const double refused = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("whole") << "2" << 2.0;
        QTest::newRow("German comma") << "-1,5" << -1.5;
        QTest::newRow("point and sign") << "+0.5" << 0.5;
        QTest::newRow("with unit") << " 3 mm" << 3.0;
        QTest::newRow("limits") << "-20" << -20.0;
        QTest::newRow("beyond") << "25" << refused;
        QTest::newRow("just beyond") << "20,5" << refused;
        QTest::newRow("off a step") << "1.3" << refused;
        QTest::newRow("not a number") << "zwei" << refused;
        QTest::newRow("empty") << "" << refused;
        QTest::newRow("infinite") << "inf" << refused;
    }
    void formAdjustmentValues()
    {
        QFETCH(QString, text);
        QFETCH(double, mm);
        const std::optional<double> parsed = FormAdjustment::parseMillimetres(text);
        QCOMPARE(parsed.has_value(), !std::isnan(mm));
        if (parsed)
            QCOMPARE(*parsed, mm);
    }

    // Offsets are kept per printer, whatever its name holds; a refused
    // offset leaves the kept one.
    void formAdjustmentPerPrinter()
    {
        const QString odd = QStringLiteral("Büro/Drucker\\2 [Etage]=1;x");
        QVERIFY(FormAdjustment::store(odd, {2, -1.5}));
        QVERIFY(!FormAdjustment::store(odd, {25, 0}));
        QVERIFY(!FormAdjustment::store(odd, {0, 0.3}));
        QCOMPARE(FormAdjustment::offset(odd), (FormAdjustment::Offset{2, -1.5}));
        QCOMPARE(FormAdjustment::offset(QStringLiteral("Büro")), FormAdjustment::Offset());
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("99;1")), QStringLiteral("Kaputt"),
                                          QStringLiteral("Formularjustierung"));
        QCOMPARE(FormAdjustment::offset(QStringLiteral("Kaputt")), FormAdjustment::Offset());
    }

    // The printout of the forms, and the test page, move by the printer's
    // offset.
    void formAdjustmentShiftsThePrint()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils, scripts/setup) is not installed");
        CaseFixture fixture;
        fixture.steuer()->setProgramMode(PROGRAM_MODE::EST);
        fixture.set(kFirstName, DatenTyp(QStringLiteral("Erika")));
        FormularType content(ProjektIndex::defaultIndex());
        QTemporaryDir dir;
        const QString pdfPrinter = vnPrinterList::pdfPrinterName();
        const auto printed = [&](const QString& name) {
            const QString pdf = dir.filePath(name);
            return FormularDruck::print(content, content.allPages(), {QString()}, {pdfPrinter, pdf})
                       ? firstWordAt(pdftotext, pdf)
                       : QPointF();
        };
        const QPointF plain = printed(QStringLiteral("ohne.pdf"));
        QVERIFY(!plain.isNull());
        QVERIFY(FormAdjustment::store(pdfPrinter, {2, 3}));
        const QPointF shifted = printed(QStringLiteral("mit.pdf"));
        const QPointF expected = FormAdjustment::inPoints({2, 3});
        QVERIFY2(qAbs(shifted.x() - plain.x() - expected.x()) < 0.5 && qAbs(shifted.y() - plain.y() - expected.y()) < 0.5,
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(plain.x()).arg(plain.y()).arg(shifted.x()).arg(shifted.y())));

        const auto testPage = [&](const FormAdjustment::Offset& offset, const QString& name) {
            const QString pdf = dir.filePath(name);
            return FormularDruck::printTestPage(offset, {pdfPrinter, pdf}) ? firstWordAt(pdftotext, pdf) : QPointF();
        };
        const QPointF gridAt = testPage({}, QStringLiteral("raster0.pdf"));
        const QPointF gridShifted = testPage({10, 0}, QStringLiteral("raster1.pdf"));
        QVERIFY(!gridAt.isNull());
        QVERIFY(qAbs(gridShifted.x() - gridAt.x() - FormAdjustment::inPoints({10, 0}).x()) < 0.5);
        // Its note at the size of printed text, within the page.
        const QRectF note = wordBox(pdftotext, dir.filePath(QStringLiteral("raster0.pdf")), QStringLiteral("Testseite"));
        QVERIFY(!note.isEmpty());
        QVERIFY2(note.height() < 16 && note.right() < FormDocumentPainter::pageSize().width(),
                 qPrintable(QStringLiteral("%1 x %2 at %3").arg(note.width()).arg(note.height()).arg(note.left())));
    }

    // The dialog keeps only an offset within the limits; a refused one gets
    // a hint and the dialog stays.
    void formAdjustmentDialog()
    {
        vnPrinterList::setCurrentPrinter(vnPrinterList::pdfPrinterName());
        FormAdjustmentDialog dialog;
        auto* x = dialog.findChild<QLineEdit*>(QStringLiteral("offsetX"));
        auto* y = dialog.findChild<QLineEdit*>(QStringLiteral("offsetY"));
        QCOMPARE(x->text(), QStringLiteral("0"));
        x->setText(QStringLiteral("25"));
        dialog.accept();
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(dialog.hint().contains(QStringLiteral("zwischen -20 und 20 mm")));
        QCOMPARE(FormAdjustment::offset(vnPrinterList::pdfPrinterName()), FormAdjustment::Offset());
        x->setText(QStringLiteral("2"));
        y->setText(QStringLiteral("-0,5"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(FormAdjustment::offset(vnPrinterList::pdfPrinterName()), (FormAdjustment::Offset{2, -0.5}));
    }

    // The ELSTER filing, batch and check of an income-tax return are not
    // offered in the wage-tax reduction application; printing it, the
    // receipt retrieval and the certificate it needs are.
    void reductionApplicationCommands()
    {
        const auto offered = [](unsigned short id) {
            const vnCommandDef* command = vnCommandDefinition::instance().commandOfId(id);
            return command && vnCommandDefinition::applies(*command);
        };
        KVO::Project::setCurrentModi(PROGRAM_MODE::FREIBETRAG);
        for (unsigned short id : {3066, 1415, 1416, 1417, 1418, 1333})
            QVERIFY2(!offered(id), qPrintable(QString::number(id)));
        for (unsigned short id : {3065, 3069, 1430, 1441, 1595})
            QVERIFY2(offered(id), qPrintable(QString::number(id)));
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        for (unsigned short id : {3066, 1415, 1416, 1417, 1418, 1333, 3065})
            QVERIFY2(offered(id), qPrintable(QString::number(id)));
    }

    void commandDefinitionRefusesFaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("twice") << "command a \"A\" id=1\ncommand a \"B\" id=2" << "doppelt";
        QTest::newRow("does nothing") << "command a \"A\"" << "genau eines";
        QTest::newRow("two things") << "command a \"A\" id=1 slot=x" << "genau eines";
        QTest::newRow("bad id") << "command a \"A\" id=70000" << "Befehlsnummer";
        QTest::newRow("unknown item") << "command a \"A\" id=1\nmenu \"M\"\n item b\nend" << "nicht definiert";
        QTest::newRow("internal item") << "command a \"A\" id=1 internal\nmenu \"M\"\n item a\nend" << "intern";
        QTest::newRow("open block") << "command a \"A\" id=1\nmenu \"M\"\n item a" << "ohne \"end\"";
        QTest::newRow("stray end") << "end" << "ohne Block";
        QTest::newRow("group outside a tab") << "group \"G\"" << "nur in einem Tab";
        QTest::newRow("off without checkable") << "command a \"A\" id=1 off=2" << "checkable";
        QTest::newRow("unknown attribute") << "command a \"A\" id=1 colour=red" << "unbekanntes Attribut";
        QTest::newRow("bad mask") << "menu \"M\" modes=zero\nend" << "Modusmaske";
    }

    void commandDefinitionRefusesFaults()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QStringList errors;
        QVERIFY(vnCommandDefinition::read(text.toUtf8(), &errors).isEmpty());
        QVERIFY2(!errors.isEmpty() && errors.first().contains(error), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void iconsByKey()
    {
        QCOMPARE(vn_iconKeyBase(QStringLiteral("ICON_VOR%5Bn_s32%5D")), QStringLiteral("ICON_VOR"));
        QCOMPARE(vn_iconKeyBase(QStringLiteral("ICON_VOR[n_s32]")), QStringLiteral("ICON_VOR"));
        QVERIFY(!kvo_getPixmap(QStringLiteral("ICON_TACHO%5Bn_s32%5D"), 32, 0).isNull());
        QVERIFY(!kvo_getPixmap(QStringLiteral("ICON_DRUCKEN"), 24, 1).isNull());
        QCOMPARE(QIcon::themeName(), vn_iconThemeName());
    }
};

FENU_TEST_MAIN(PrintTest)
#include "tst_print.moc"
