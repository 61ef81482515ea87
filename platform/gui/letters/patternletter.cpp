#include "gui/letters/patternletter.h"

#include "gui/application/vncommonapplication.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace KVO {

namespace {

bool openMusterbrief(const Musterbrief& letter, QWidget* parent)
{
    QString lettersDir, templatesDir;
    HelpMBriefe::getMusterbriefDirectory(lettersDir, templatesDir, false, QString(), QString());
    return musterbriefeActivated(letter.id, letter.kind, lettersDir, templatesDir, parent);
}

} // namespace

void PatternLetter::call(const QString& name, int kind, const QString&)
{
    QList<Musterbrief> letters;
    for (const Musterbrief& letter : HelpMBriefe::programLetters()) {
        if (kind == 0 || letter.kind == kind)
            letters.append(letter);
    }
    QWidget* parent = vnCommonApplication::appMainWidget(false);
    if (!name.isEmpty()) {
        for (const Musterbrief& letter : letters) {
            if (letter.title == name) {
                openMusterbrief(letter, parent);
                return;
            }
        }
    }
    PatternLetterDialog dialog(parent, letters);
    KvoServices::runModalDialog(dialog);
}

bool PatternLetter::open(int id)
{
    Musterbrief letter;
    letter.id = id;
    return openMusterbrief(letter, vnCommonApplication::appMainWidget(false));
}

PatternLetterDialog::PatternLetterDialog(QWidget* parent, const QList<Musterbrief>& letters)
    : QDialog(parent), m_letters(letters), m_model(new QStringListModel(this)), m_view(new QListView(this))
{
    setObjectName(QStringLiteral("PatternLetterDialog"));
    setWindowTitle(QStringLiteral("Musterbriefe"));
    QStringList titles;
    for (const Musterbrief& letter : m_letters)
        titles.append(letter.title);
    m_model->setStringList(titles);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!titles.isEmpty())
        m_view->setCurrentIndex(m_model->index(0));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* open = buttons->addButton(QStringLiteral("Öffnen"), QDialogButtonBox::ActionRole);
    open->setEnabled(!titles.isEmpty());
    connect(open, &QPushButton::clicked, this, [this] { openLetter(m_view->currentIndex().row()); });
    connect(m_view, &QListView::doubleClicked, this, [this](const QModelIndex& index) { openLetter(index.row()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wählen Sie einen Musterbrief:"), this));
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    resize(460, 320);
}

QStringList PatternLetterDialog::titles() const
{
    return m_model->stringList();
}

bool PatternLetterDialog::openLetter(int row)
{
    if (row < 0 || row >= m_letters.size())
        return false;
    return openMusterbrief(m_letters.at(row), this);
}

} // namespace KVO
