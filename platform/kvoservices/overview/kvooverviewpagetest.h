#pragma once

#include "widgets/dialog/kvodialog.h"

namespace KvoServices {

class KvoOverviewPage;

// The developers' test of overview pages: a dialog with a page built from
// page XML that names the form of a dialog path and links to it; a link
// the user follows comes out as doLinkAction.
class KvoOverviewPageTest : public KVO::Dialog
{
    Q_OBJECT

public:
    KvoOverviewPageTest(const QString& dlgPath, QWidget* parent);

    KvoOverviewPage* page() const { return m_page; }
    // The page XML of the test for the dialog path.
    static QString pageXml(const QString& dlgPath);

signals:
    void doLinkAction(const QString& link);

private:
    KvoOverviewPage* m_page;
};

} // namespace KvoServices
