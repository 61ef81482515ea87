#include "services/tabellen/datentabellenpanel.h"

#include "gui/widgets/vntableview.h"
#include "interview/formcatalog.h"
#include "kvoservices/message/message.h"
#include "services/tabellen/dateneditor.h"
#include "services/tabellen/datentabellenmodell.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

QLabel* tabellenUeberschrift(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(parent);
    heading->setObjectName(QStringLiteral("formTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setText(text);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

namespace {

// Tab reaches the scroll area after the fields it holds, not before them,
// though it is made first (so that its fields are made in their place and
// styled once).
void tabAfterItsWidget(QScrollArea* scroll)
{
    QWidget* last = nullptr;
    for (QWidget* next = scroll->widget()->nextInFocusChain(); scroll->widget()->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() != Qt::NoFocus)
            last = next;
    }
    if (last)
        QWidget::setTabOrder(last, scroll);
}

} // namespace

DatenTabellenPanel::DatenTabellenPanel(std::unique_ptr<DatenTabelle> tabelle, QWidget* parent)
    : QWidget(parent), m_tabelle(std::move(tabelle)), m_model(new DatenTabellenModell(*m_tabelle, this))
{
    // Asked once: an account field lists the whole chart of accounts.
    const QVector<DatenTabelle::Feld> felder = m_tabelle->felder();
    // The list of an editable table is made in the splitter beside its
    // fields, so that it is styled once.
    QSplitter* splitter = felder.isEmpty() ? nullptr : new QSplitter(Qt::Horizontal, this);
    m_view = new QTableView(splitter ? static_cast<QWidget*>(splitter) : this);
    m_buttons = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QVector<DatenTabelle::Auswahl> choices = m_tabelle->filter();
    if (!choices.isEmpty()) {
        m_filter = new QComboBox(this);
        m_filter->setObjectName(QStringLiteral("filter"));
        for (const DatenTabelle::Auswahl& choice : choices)
            m_filter->addItem(choice.text, choice.wert);
        m_tabelle->setFilter(choices.first().wert);
        connect(m_filter, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
            m_tabelle->setFilter(m_filter->currentData().toString());
            m_model->neuLesen();
        });
        layout->addWidget(m_filter);
        m_model->neuLesen();
    }
    m_view->setObjectName(QStringLiteral("liste"));
    vn_setUpRowList(m_view, m_model);
    // The columns follow what the table holds after each reading.
    connect(m_model, &QAbstractItemModel::modelReset, m_view, &QTableView::resizeColumnsToContents);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
        const qint64 id = current.data(DatenTabellenModell::IdRole).toLongLong();
        if (id == m_id)
            return;
        m_id = id;
        zeigeAuswahl();
    });
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    if (splitter) {
        auto* scroll = new QScrollArea(splitter);
        m_scroll = scroll;
        m_editor = new DatenEditor(felder, scroll->viewport());
        connect(m_editor, &DatenEditor::feldGeaendert, this,
                [this](const QString& feld) { m_editor->ergaenze(m_tabelle->folgewerte(feld, m_editor->werte())); });
        scroll->setWidget(m_editor);
        scroll->setWidgetResizable(true);
        tabAfterItsWidget(scroll);
        splitter->addWidget(m_view);
        splitter->addWidget(scroll);
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
        layout->addWidget(splitter, 1);
        const bool neuErlaubt = m_tabelle->neuErlaubt();
        if (neuErlaubt)
            addAktion(QStringLiteral("Neu"), [this](qint64) { neu(); });
        addAktion(QStringLiteral("Speichern"), [this](qint64) { speichern(); });
        addAktion(QStringLiteral("Löschen"), [this](qint64) { loeschen(); });
        if (neuErlaubt)
            m_editor->setWerte(m_tabelle->lesen(0));
    } else {
        layout->addWidget(m_view, 1);
    }
    buttons->addStretch();
    layout->addWidget(m_buttons);
}

DatenTabellenPanel::~DatenTabellenPanel() = default;

QPushButton* DatenTabellenPanel::addAktion(const QString& text, const std::function<void(qint64)>& action)
{
    auto* button = new QPushButton(text, m_buttons);
    button->setObjectName(text);
    auto* layout = static_cast<QHBoxLayout*>(m_buttons->layout());
    layout->insertWidget(layout->count() - (layout->count() > 0 && layout->itemAt(layout->count() - 1)->spacerItem() ? 1 : 0),
                         button);
    connect(button, &QPushButton::clicked, this, [this, action] { action(m_id); });
    return button;
}

void DatenTabellenPanel::zeigeAuswahl()
{
    if (m_editor)
        m_editor->setWerte(m_tabelle->lesen(m_id));
}

void DatenTabellenPanel::waehle(qint64 id)
{
    m_id = id;
    const int row = m_model->zeileVon(id);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
    zeigeAuswahl();
}

void DatenTabellenPanel::neu()
{
    m_view->clearSelection();
    m_id = 0;
    zeigeAuswahl();
}

bool DatenTabellenPanel::speichern()
{
    return speichereFelder().isEmpty();
}

FeldFehler DatenTabellenPanel::speichereFelder()
{
    if (!m_editor)
        return {};
    qint64 id = m_id;
    const FeldFehler fehler = m_tabelle->speichern(id, m_editor->werte());
    if (!fehler.isEmpty()) {
        m_editor->zeigeFehler(fehler);
        // The reasons in view whole with their fields, once the fields are
        // laid out with them: the last, then the first, which stays in view
        // when they do not fit together.
        const QList<QWidget*> stellen = m_editor->fehlerStellen();
        if (!stellen.isEmpty()) {
            QTimer::singleShot(0, m_scroll, [scroll = m_scroll, last = QPointer<QWidget>(stellen.last()),
                                             first = QPointer<QWidget>(stellen.first())] {
                for (const QPointer<QWidget>& stelle : {last, first}) {
                    if (stelle)
                        scroll->ensureWidgetVisible(stelle, 0, 0);
                }
            });
        }
        return fehler;
    }
    m_model->neuLesen();
    waehle(id);
    emit gespeichert();
    return {};
}

bool DatenTabellenPanel::behalteVorDemVerlassen()
{
    if (!m_editor || !m_editor->hasChanged() || speichereFelder().isEmpty())
        return true;
    const QList<zWinDialog::RefusedEntry> abgelehnt = abgelehnteEingaben(*this);
    if (!zWinDialog::askToDiscardFailingEntries(this, abgelehnt, zWinDialog::lostOnLeavingQuestion(abgelehnt.size()),
                                                QStringLiteral("Eingaben verwerfen"))) {
        if (!abgelehnt.isEmpty())
            abgelehnt.first().focus();
        return false;
    }
    waehle(m_id);
    return true;
}

bool DatenTabellenPanel::speichernWennGeaendert()
{
    return !m_editor || !m_editor->hasChanged() || speichern();
}

void DatenTabellenPanel::loeschen()
{
    if (m_id == 0)
        return;
    if (KvoServices::Message::yesNoQuestion(this, QStringLiteral("Löschen"),
                                            KvoServices::MessageText(QStringLiteral("Soll der gewählte Eintrag gelöscht werden?")))
        != KVO::DialogButton::Yes)
        return;
    const QString reason = m_tabelle->loeschen(m_id);
    if (!reason.isEmpty()) {
        KvoServices::Message::message(this, QStringLiteral("Hinweis"), KvoServices::MessageText(QStringLiteral("%1")).arg(reason));
        return;
    }
    m_model->neuLesen();
    neu();
    emit gespeichert();
}

void DatenTabellenPanel::Requery()
{
    const qint64 kept = m_id;
    m_model->neuLesen();
    if (m_editor)
        m_editor->setAuswahl(m_tabelle->felder());
    if (kept != 0)
        waehle(kept);
}

int DatenTabellenPanel::GetStatus() const
{
    return m_editor && m_editor->hasChanged() ? 1 : 0;
}

QList<zWinDialog::RefusedEntry> abgelehnteEingaben(const DatenTabellenPanel& panel)
{
    QList<zWinDialog::RefusedEntry> abgelehnt;
    if (!panel.editor())
        return abgelehnt;
    for (const DatenEditor::Fehler& fehler : panel.editor()->fehler()) {
        QPointer<QWidget> feld = fehler.feld;
        abgelehnt.append({fehler.eingabe, fehler.titel, fehler.grund, [feld] {
                              if (feld)
                                  feld->setFocus();
                          }});
    }
    return abgelehnt;
}

int katalogSeitenart(const QString& dlgPath)
{
    const FormDef* form = FormCatalog::instance().form(dlgPath);
    return form ? form->childId : 0;
}

DatenTabellenDialog::DatenTabellenDialog(const QString& dlgPath, std::unique_ptr<DatenTabelle> tabelle, QWidget* parent,
                                           const QString& openedFor)
    : DBDialog(dlgPath, katalogSeitenart(openedFor.isEmpty() ? dlgPath : openedFor), parent)
{
    const QString title = tabelle->titel();
    setWindowTitle(title);
    m_panel = new DatenTabellenPanel(std::move(tabelle), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(tabellenUeberschrift(title, this));
    layout->addWidget(m_panel, 1);
}
