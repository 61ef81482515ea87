#pragma once

#include "gui/dialogs/varlisthtmldlg.h"

class SteuerVariablenListe;
class TSteuer;

// A computation's variables as a root of the variable-list dialog: those
// with a value, by name.
VarlistTreeWidget::VarlistTreeWidgetRoot computationRoot(const SteuerVariablenListe& variables, const QString& name);
VarlistTreeWidget::VarlistTreeWidgetRoot computationRoot(const TSteuer& steuer, const QString& name);
