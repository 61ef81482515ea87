#include "services/bescheidpruefung/steps/bescheidpruefungeinspruchmessages.h"

#include "core/macro/macrotext.h"
#include "gui/links/runfile.h"
#include "gui/style/vnicons.h"
#include "kvoservices/context/appcontext.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/containers/infobox.h"
#include "widgets/label/kvolabel.h"
#include "widgets/overview/overviewbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace KVO {

namespace {

bool isNuv()
{
    return KvoServices::AppContext::instance()->isNuvVersion();
}

void toClipboard(const QString& text)
{
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

// A content widget of the minimum width with a column of spacing 10.
QVBoxLayout* contentColumn(Dialog* dialog, int minimumWidth, QWidget** content)
{
    *content = new QWidget(dialog);
    (*content)->setMinimumWidth(minimumWidth);
    auto* column = new QVBoxLayout(*content);
    column->setSpacing(10);
    return column;
}

} // namespace

BescheidpruefungEinspruchMailKopierenDialog::BescheidpruefungEinspruchMailKopierenDialog(
    const QString& faEMail, const QString& betreff, const QString& body, const QString& pdfFile, QWidget* parent)
    : Dialog(parent, Framed, DialogButton::NoButton, DialogButton::NoButton, NoDialogFlags), m_faEMail(faEMail),
      m_betreff(betreff), m_body(body), m_pdfFile(pdfFile)
{
    setWindowTitle(QStringLiteral("E-Mail erstellt"));
    setWindowModality(Qt::WindowModal);
    setCloseButtonEnabled(true);
    QWidget* content = nullptr;
    QVBoxLayout* column = contentColumn(this, 700, &content);

    auto* intro = new Label(QStringLiteral("<p>Bitte starten Sie jetzt Ihr E-Mail-Programm und kopieren Sie die "
                                           "E-Mail-Adresse des Finanzamtes, den Betreff und den Einspruchstext in eine "
                                           "neue Mail.</p>"),
                            content);
    intro->setWordWrap(true);
    column->addWidget(intro);

    QString shortBody = m_body;
    shortBody.replace(QLatin1Char('\n'), QLatin1Char(' '));
    shortBody = QFontMetrics(font()).elidedText(shortBody.simplified(), Qt::ElideRight, kBodyDescriptionWidth);
    struct Entry
    {
        const char* icon;
        const char* name;
        const char* title;
        QString description;
        void (BescheidpruefungEinspruchMailKopierenDialog::*copy)();
    };
    const Entry entries[] = {
        {"ICON_EMAIL_ADRESSE", "copyFAEMail", "<b>E-Mail-Adresse kopieren</b>", m_faEMail,
         &BescheidpruefungEinspruchMailKopierenDialog::copyFAEMail},
        {"ICON_BETREFF", "copyBetreff", "<b>Betreff kopieren</b>", m_betreff,
         &BescheidpruefungEinspruchMailKopierenDialog::copyBetreff},
        {"ICON_EINSPRUCHSTEXT", "copyBody", "<b>Einspruchstext kopieren</b>", shortBody,
         &BescheidpruefungEinspruchMailKopierenDialog::copyBody},
    };
    for (const Entry& entry : entries) {
        auto* button = new OverviewButton(content);
        button->setObjectName(QLatin1String(entry.name));
        button->setIcon(kvo_getPixmap(QLatin1String(entry.icon), 24, 0));
        button->setTitle(QLatin1String(entry.title));
        // Address, subject and text are shown as written.
        button->setDescription(entry.description.toHtmlEscaped());
        if (!isNuv())
            button->setAccessory(kvo_getPixmap(QStringLiteral("ICON_BIGBUTTONARROW_RIGHT"), 16, 0));
        connect(button, &QAbstractButton::clicked, this, entry.copy);
        column->addWidget(button);
    }
    column->addSpacing(10);

    auto* buttons = new QDialogButtonBox(content);
    if (!m_pdfFile.isEmpty()) {
        auto* show = new Button(QStringLiteral("Brief im Dateimanager zeigen"), buttons);
        show->setObjectName(QStringLiteral("showPDFFile"));
        buttons->addButton(show, QDialogButtonBox::ActionRole);
        connect(show, &QAbstractButton::clicked, this, &BescheidpruefungEinspruchMailKopierenDialog::showPDFFile);
    }
    buttons->addButton(new Button(QStringLiteral("Fertig"), buttons, Button::Primary), QDialogButtonBox::AcceptRole);
    buttons->addButton(new Button(QStringLiteral("Abbrechen"), buttons), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    setContent(content, Qt::AlignLeft);
}

void BescheidpruefungEinspruchMailKopierenDialog::copyFAEMail()
{
    toClipboard(m_faEMail);
}

void BescheidpruefungEinspruchMailKopierenDialog::copyBetreff()
{
    toClipboard(m_betreff);
}

void BescheidpruefungEinspruchMailKopierenDialog::copyBody()
{
    toClipboard(m_body);
}

void BescheidpruefungEinspruchMailKopierenDialog::showPDFFile()
{
    kvo_showInGraphicalShell(m_pdfFile);
}

BescheidpruefungEinspruchMessage::BescheidpruefungEinspruchMessage(QWidget* parent)
    : Dialog(parent, Framed, DialogButton::NoButton, DialogButton::NoButton, NoDialogFlags)
{
    // Shown while the mail program has not yet taken the mail: it says what
    // is under way, never that the mail was handed over.
    setWindowTitle(QStringLiteral("E-Mail wird erstellt"));
    setCloseButtonEnabled(false);
    QWidget* content = nullptr;
    QVBoxLayout* column = contentColumn(this, 500, &content);
    auto* text = new Label(vn_replaceMacroText(QStringLiteral(
                               "<p>$TR(Der_PROGNAMEJAHR) erzeugt eine E-Mail mit dem Einspruch und übergibt sie an "
                               "Ihr E-Mail-Programm.</p><p>Bitte warten Sie, bis Ihr E-Mail-Programm die E-Mail "
                               "übernommen hat.</p>")),
                           content);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(10);
    setContent(content, Qt::AlignLeft);
}

BescheidpruefungEinspruchSuccessMessage::BescheidpruefungEinspruchSuccessMessage(const QString& title,
                                                                                 const QString& html, QWidget* parent)
    : Dialog(parent, Framed, DialogButton::NoButton, DialogButton::NoButton, NoDialogFlags)
{
#ifdef Q_OS_MACOS
    setWindowModality(Qt::WindowModal);
#endif
    setWindowTitle(title);
    setCloseButtonEnabled(true);
    QWidget* content = nullptr;
    QVBoxLayout* column = contentColumn(this, 700, &content);
    column->setContentsMargins(20, 20, 20, 10);
    const bool nuv = isNuv();

    auto* done = new InfoBox(content, InfoBox::Plain);
    done->setText(vn_replaceMacroText(html));
    done->setPixmap(nuv ? kvo_getPixmap(QStringLiteral("ICON_CHECK"), 32, 0)
                        : kvo_getPixmap(QStringLiteral("ICON_CHECKAN"), 64, 0));
    auto* row = new QWidget(done);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 10, 0, 0);
    auto* save = new Button(vn_replaceMacroText(QStringLiteral("Kopie für meine Unterlagen als PDF $TR(speichern)")), row);
    save->setObjectName(QStringLiteral("savePDFFile"));
    connect(save, &QAbstractButton::clicked, this, &BescheidpruefungEinspruchSuccessMessage::savePDFFile);
    rowLayout->addWidget(save);
    rowLayout->addStretch(1);
    done->setAdditionalWidget(row);
    column->addWidget(done);

    auto* next = new InfoBox(content, InfoBox::Plain);
    next->setText(vn_replaceMacroText(QStringLiteral(
        "<p><font style=\"font-size:16px;\">$SEMIBOLD_ON()So geht es weiter$SEMIBOLD_OFF()</font></p><p>Das Finanzamt "
        "wird sich bei Ihnen melden und Ihnen mitteilen, wie über Ihren Einspruch entschieden wurde.<br>Wie lang das "
        "dauert ist aber abhängig vom Einspruch, von der Auslastung im Finanzamt und evtl. sogar von laufenden "
        "Gerichtsverfahren.</p>")));
    next->setPixmap(nuv ? kvo_getPixmap(QStringLiteral("ICON_BEREICHSAUSWAHL"), 32, 0)
                        : kvo_getPixmap(QStringLiteral("ICON_RICHTUNGEN"), 64, 0));
    column->addWidget(next);
    column->addSpacing(10);

    auto* buttons = new QDialogButtonBox(content);
#ifdef Q_OS_MACOS
    const QString okText = QStringLiteral("Fertig");
#else
    const QString okText = QStringLiteral("OK");
#endif
    buttons->addButton(new Button(okText, buttons, Button::Primary), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
    setContent(content, Qt::AlignLeft);
}

} // namespace KVO
