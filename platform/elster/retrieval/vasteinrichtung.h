#pragma once

class QWidget;

// The set-up dialogs of the receipt retrieval from the tax office: the
// manual retrieval through the tax authority's portal (VastEinrichtung) and
// the retrieval service (kvoAstEinrichtungDialog). reopened: the set-up was
// open before and is shown again. Neither is built yet: each tells the user
// and answers 0 (nothing set up).
class VastEinrichtung
{
public:
    static int exec(QWidget* parent, bool reopened);
};

class kvoAstEinrichtungDialog
{
public:
    static int exec(QWidget* parent, bool reopened);
};
