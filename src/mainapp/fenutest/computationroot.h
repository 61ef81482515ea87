#pragma once

#include "gui/dialogs/varlisthtmldlg.h"

class TSteuer;

// A computation as a root of the variable-list dialog: its variables with a
// value, by name.
VarlistTreeWidget::VarlistTreeWidgetRoot computationRoot(const TSteuer& steuer, const QString& name);
