#include "services/tabellen/dateneditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/dialogs/hintlabel.h"
#include "widgets/combo/combobox.h"

namespace {

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

DatenEditor::DatenEditor(const QVector<DatenTabelle::Feld>& felder, QWidget* parent)
    : QWidget(parent), m_felder(felder), m_restFehler(plainLabel(this))
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const DatenTabelle::Feld& feld : felder) {
        // The entry and its error are made in their cell: moved there, they
        // would be styled a second time.
        auto* cell = new QWidget(this);
        QWidget* input = nullptr;
        switch (feld.art) {
        case DatenTabelle::FeldArt::Haken: {
            auto* box = new QCheckBox(cell);
            connect(box, &QCheckBox::toggled, this, [this, name = feld.name] { noteChange(name); });
            input = box;
            break;
        }
        case DatenTabelle::FeldArt::Konto:
        case DatenTabelle::FeldArt::Schluessel:
        case DatenTabelle::FeldArt::Auswahl:
        case DatenTabelle::FeldArt::Vorschlag: {
            // A long choice does not widen the pane beyond the window: the
            // fields and their error lines stay in view.
            auto* box = new KVO::MinimumLengthComboBox(12, cell);
            // An account may also be typed as its number, an offered text
            // as a text of its own.
            box->setEditable(feld.art == DatenTabelle::FeldArt::Konto || feld.art == DatenTabelle::FeldArt::Vorschlag);
            if (box->isEditable())
                box->setInsertPolicy(QComboBox::NoInsert);
            for (const DatenTabelle::Auswahl& choice : feld.auswahl)
                box->addItem(choice.text, choice.wert);
            connect(box, &QComboBox::currentTextChanged, this, [this, name = feld.name] { noteChange(name); });
            input = box;
            break;
        }
        default: {
            auto* line = new QLineEdit(cell);
            if (feld.art == DatenTabelle::FeldArt::Datum)
                line->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
            connect(line, &QLineEdit::textEdited, this, [this, name = feld.name] { noteChange(name); });
            input = line;
            break;
        }
        }
        input->setObjectName(feld.name);
        input->setToolTip(feld.hinweis);
        auto* error = new HintLabel(cell);
        error->setObjectName(QStringLiteral("fehler_") + feld.name);
        error->setStyleSheet(QStringLiteral("color: #b00020;"));
        // An entry that can be refused keeps the place of its reason, as the
        // forms do: the fields below stay where the user aims the next click.
        if (feld.art != DatenTabelle::FeldArt::Haken) {
            QSizePolicy keepRoom = error->sizePolicy();
            keepRoom.setRetainSizeWhenHidden(true);
            error->setSizePolicy(keepRoom);
        }
        error->hide();
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(2);
        cellLayout->addWidget(input);
        cellLayout->addWidget(error);
        auto* caption = plainLabel(this);
        caption->setText(feld.titel);
        form->addRow(caption, cell);
        m_inputs.insert(feld.name, input);
        m_errors.insert(feld.name, error);
    }
    m_restFehler->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_restFehler->setObjectName(QStringLiteral("fehler"));
    m_restFehler->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_restFehler);
    layout->addStretch();
}

void DatenEditor::setAuswahl(const QVector<DatenTabelle::Feld>& felder)
{
    const bool filling = m_filling;
    m_filling = true;
    for (const DatenTabelle::Feld& feld : felder) {
        auto* box = qobject_cast<QComboBox*>(m_inputs.value(feld.name));
        if (!box || feld.auswahl.isEmpty())
            continue;
        const QVariant chosen = box->currentData();
        const QString typed = box->currentText();
        box->clear();
        for (const DatenTabelle::Auswahl& choice : feld.auswahl)
            box->addItem(choice.text, choice.wert);
        const int found = box->findData(chosen);
        if (found >= 0)
            box->setCurrentIndex(found);
        else if (box->isEditable())
            box->setEditText(typed);
        else
            box->setCurrentIndex(chosen.isValid() ? -1 : 0);
    }
    m_filling = filling;
}

void DatenEditor::noteChange(const QString& feld)
{
    if (m_filling)
        return;
    m_changed = true;
    emit geaendert();
    emit feldGeaendert(feld);
}

void DatenEditor::fill(const DatenTabelle::Feld& feld, const QString& value)
{
    QWidget* input = m_inputs.value(feld.name);
    if (auto* box = qobject_cast<QCheckBox*>(input)) {
        box->setChecked(value == QLatin1String("1"));
    } else if (auto* box = qobject_cast<QComboBox*>(input)) {
        const int found = box->findData(value);
        if (found >= 0)
            box->setCurrentIndex(found);
        else if (box->isEditable())
            box->setEditText(value);
        else
            box->setCurrentIndex(value.isEmpty() ? 0 : -1);
    } else if (auto* line = qobject_cast<QLineEdit*>(input)) {
        line->setText(value);
    }
}

void DatenEditor::setWerte(const DatenTabelle::Werte& werte)
{
    m_filling = true;
    for (const DatenTabelle::Feld& feld : m_felder)
        fill(feld, werte.value(feld.name));
    m_filling = false;
    m_changed = false;
    zeigeFehler({});
}

void DatenEditor::ergaenze(const DatenTabelle::Werte& werte)
{
    if (werte.isEmpty())
        return;
    const bool filling = m_filling;
    m_filling = true;
    for (const DatenTabelle::Feld& feld : m_felder) {
        if (werte.contains(feld.name))
            fill(feld, werte.value(feld.name));
    }
    m_filling = filling;
    m_changed = true;
    emit geaendert();
}

DatenTabelle::Werte DatenEditor::werte() const
{
    DatenTabelle::Werte werte;
    for (auto it = m_inputs.constBegin(); it != m_inputs.constEnd(); ++it) {
        if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            werte.insert(it.key(), box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (auto* box = qobject_cast<QComboBox*>(it.value())) {
            // A typed account is its text; a chosen entry its value.
            const bool typed = box->isEditable() && box->currentText() != box->itemText(box->currentIndex());
            werte.insert(it.key(), typed || box->currentIndex() < 0 ? box->currentText() : box->currentData().toString());
        } else if (auto* line = qobject_cast<QLineEdit*>(it.value())) {
            werte.insert(it.key(), line->text());
        }
    }
    return werte;
}

QList<DatenEditor::Fehler> DatenEditor::fehler() const
{
    QList<Fehler> fehler;
    for (const DatenTabelle::Feld& feld : m_felder) {
        const HintLabel* error = m_errors.value(feld.name);
        if (!error || error->isHidden())
            continue;
        QWidget* input = m_inputs.value(feld.name);
        QString eingabe;
        if (const auto* box = qobject_cast<const QComboBox*>(input))
            eingabe = box->currentText();
        else if (const auto* line = qobject_cast<const QLineEdit*>(input))
            eingabe = line->text();
        fehler.append({feld.titel, eingabe, error->hint(), input});
    }
    if (!m_restFehler->isHidden())
        fehler.append({QString(), QString(), m_restFehler->text(), nullptr});
    return fehler;
}

void DatenEditor::zeigeFehler(const FeldFehler& fehler)
{
    QStringList rest;
    for (auto it = m_errors.constBegin(); it != m_errors.constEnd(); ++it) {
        it.value()->setHint(fehler.value(it.key()));
        it.value()->setVisible(fehler.contains(it.key()));
    }
    for (auto it = fehler.constBegin(); it != fehler.constEnd(); ++it) {
        if (!m_errors.contains(it.key()))
            rest.append(it.value());
    }
    m_restFehler->setText(rest.join(QLatin1Char('\n')));
    m_restFehler->setVisible(!rest.isEmpty());
}

QList<QWidget*> DatenEditor::fehlerStellen() const
{
    QList<QWidget*> stellen;
    for (const DatenTabelle::Feld& feld : m_felder) {
        const HintLabel* error = m_errors.value(feld.name);
        if (error && !error->isHidden())
            stellen.append(error->parentWidget());
    }
    if (!m_restFehler->isHidden())
        stellen.append(m_restFehler);
    return stellen;
}
