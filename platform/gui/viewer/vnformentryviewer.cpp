#include "gui/viewer/vnformentryviewer.h"

#include "core/containers/declslist.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/navigation/vnnavinodelistmodel.h"
#include "gui/viewer/formularapp.h"
#include "interview/formularinhalt.h"

#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

vnFormEntryViewer::vnFormEntryViewer(ViewerType type, const Contents& contents, QWidget* parent)
    : QWidget(parent),
      m_type(type),
      m_contents(contents),
      m_model(new vnNaviNodeListModel(true, this)),
      m_forms(new QListView),
      m_dialogArea(new QStackedWidget),
      m_page(new FormularApp(type))
{
    setObjectName(QStringLiteral("vnFormEntryViewer"));
    m_forms->setObjectName(QStringLiteral("formList"));
    m_forms->setModel(m_model);
    m_forms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_forms, &QListView::clicked, this, &vnFormEntryViewer::formChosen);
    auto* hint = new QLabel(QStringLiteral("Wählen Sie links ein Formular, um es auszufüllen."));
    hint->setAlignment(Qt::AlignCenter);
    m_dialogArea->addWidget(hint);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_forms);
    splitter->addWidget(m_dialogArea);
    splitter->addWidget(m_page);
    splitter->setSizes({220, 520, 520});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

QString vnFormEntryViewer::currentForm() const
{
    return m_dialog ? m_dialog->getDlgPath() : QString();
}

bool vnFormEntryViewer::openFirstForm()
{
    if (m_dialog || m_model->rowCount() == 0)
        return false;
    return openForm(m_model->index(0, 0).data(vnNaviNodeListModel::DlgPathRole).toString());
}

void vnFormEntryViewer::formChosen()
{
    const QString path = m_forms->currentIndex().data(vnNaviNodeListModel::DlgPathRole).toString();
    if (!openForm(path)) {
        const int row = m_model->rowOf(currentForm());
        m_forms->setCurrentIndex(m_model->index(row, 0));
    }
}

bool vnFormEntryViewer::openForm(const QString& dlgPath)
{
    vnDialogFactory* factory = vnDialogFactory::getDialogFactory();
    if (dlgPath.isEmpty() || !factory->hasDialog(dlgPath))
        return false;
    Verwaltung* stack = GetFensterStack(1);
    if (!stack->saveTop())
        return false;
    stack->KillAll();
    zWinDialog* dialog = factory->buildDialog(dlgPath, m_dialogArea);
    if (!dialog)
        return false;
    stack->push(dialog);
    m_dialogArea->addWidget(dialog);
    m_dialogArea->setCurrentWidget(dialog);
    m_dialog = dialog;
    connect(dialog, &zWinDialog::dataStored, this, &vnFormEntryViewer::refreshPage);
    m_forms->setCurrentIndex(m_model->index(m_model->rowOf(dlgPath), 0));
    refreshPage();
    return true;
}

void vnFormEntryViewer::refreshPage()
{
    FormularTypeBase* content = m_contents ? m_contents(true) : nullptr;
    const QString path = currentForm();
    if (!content || path.isEmpty()) {
        m_page->updateFormularInhalt(content, nullptr, nullptr, QString());
        return;
    }
    for (const FormularSeite* page : content->allPages()) {
        if (page->dlgPath().compare(path, Qt::CaseInsensitive) != 0)
            continue;
        declSlist<Identifikator> pages;
        pages.append(new Identifikator(page->identifikator()));
        m_page->updateFormularInhalt(content, &pages, nullptr, QString());
        return;
    }
    m_page->updateFormularInhalt(content, nullptr, nullptr, QString());
    m_page->getFormView()->showNote(QStringLiteral("Dieses Formular enthält noch keine Angaben, die gedruckt würden."));
}
