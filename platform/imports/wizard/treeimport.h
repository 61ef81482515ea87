#pragma once

#include "imports/booking/hbsqifbuchung.h"

class QWidget;
class vnImportTree;
class vnImportTreeModel;

// Takes the bookings into the tree under the source on a worker thread, so
// that a large import does not stall the window: the tree is copied there
// (its lists are shared, nothing is duplicated), the copy takes the
// bookings, and the tree takes the copy back. The number added.
int addToImportTree(QWidget* parent, vnImportTree& tree, const QString& source, const HbsQifBuchungListe& bookings);

// The model of the dialog "Zuordnung der Buchungen" made of a copy of the
// tree on a worker thread, where its proposals take their while, and handed
// to the window's thread; no parent.
vnImportTreeModel* makeImportTreeModel(QWidget* parent, const vnImportTree& tree);
