#include "gui/letters/patternletter.h"

#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/letters/basedocx.h"
#include "gui/letters/helpmbriefe.h"
#include "gui/links/vnhtmlview.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace KVO {

namespace {

QWidget* mainWindow()
{
    return vnCommonApplication::appMainWidget(false);
}

// The help association's code, when the edition is one's.
QString associationCode()
{
    const QString code = vn_replaceMacroText(QStringLiteral("$LHVKUERZEL"));
    return code.startsWith(QLatin1Char('$')) ? QString() : code;
}

} // namespace

void PatternLetter::call(const QString& name, int kind, const QString&)
{
    if (!name.isEmpty()) {
        for (const Musterbrief& letter : HelpMBriefe::programLetters()) {
            if (letter.title == name && (kind == 0 || letter.kind == kind)) {
                open(letter.id, letter.kind);
                return;
            }
        }
    }
    PatternLetterDialog dialog(mainWindow(), kind);
    KvoServices::runModalDialog(dialog);
}

bool PatternLetter::open(int id, int kind)
{
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    if (window && window->metaObject()->indexOfMethod("musterbriefe_activated(int,int)") >= 0)
        return QMetaObject::invokeMethod(window, "musterbriefe_activated", Qt::DirectConnection, Q_ARG(int, id),
                                         Q_ARG(int, kind));
    QString lettersDir, templatesDir;
    HelpMBriefe::getMusterbriefDirectory(lettersDir, templatesDir, false, QString(), QString());
    return musterbriefeActivated(id, kind, lettersDir, templatesDir, mainWindow());
}

QString PatternLetterDialog::lettersPage(int kind)
{
    return QStringLiteral("$MBR(GROUP,%1,Musterbriefe)").arg(kind > 0 ? QString::number(kind) : QStringLiteral("ALL"));
}

QString PatternLetterDialog::templatesPage()
{
    const QString code = associationCode();
    return code.isEmpty() ? QStringLiteral("$MBR(USERNEW,ALL,Ihre angepassten Vorlagen)")
                          : QStringLiteral("$MBR(USERNEW,ALL,Vorlagen,%1)").arg(code);
}

QString PatternLetterDialog::variablesPage()
{
    return QStringLiteral("$MBR(LIST,VAR)");
}

PatternLetterDialog::PatternLetterDialog(QWidget* parent, int kind) : QDialog(parent), m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("PatternLetterDialog"));
    setWindowTitle(QStringLiteral("Musterbriefe"));
    const QList<QPair<QString, QString>> pages{{QStringLiteral("Musterbriefe"), lettersPage(kind)},
                                               {QStringLiteral("Vorlagen"), templatesPage()},
                                               {QStringLiteral("Variablen"), variablesPage()}};
    for (const auto& page : pages) {
        auto* view = new vnHtmlView(LinkOrigin::Program, m_tabs);
        view->setObjectName(page.first);
        view->setCappedHtml(vn_replaceMacroText(page.second));
        m_tabs->addTab(view, page.first);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* edit = buttons->addButton(QStringLiteral("Briefbogen bearbeiten …"), QDialogButtonBox::ActionRole);
    QPushButton* reset = buttons->addButton(QStringLiteral("Briefbogen zurücksetzen …"), QDialogButtonBox::ActionRole);
    connect(edit, &QPushButton::clicked, this, [this] { kvo_editBaseDocument(BaseDocument::folder(), this); });
    connect(reset, &QPushButton::clicked, this, [this] { kvo_restoreBaseDocument(BaseDocument::folder(), this); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    resize(640, 560);
}

int PatternLetterDialog::pageCount() const
{
    return m_tabs->count();
}

vnHtmlView* PatternLetterDialog::page(int index) const
{
    return qobject_cast<vnHtmlView*>(m_tabs->widget(index));
}

} // namespace KVO
