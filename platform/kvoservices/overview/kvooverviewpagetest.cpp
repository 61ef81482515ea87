#include "kvoservices/overview/kvooverviewpagetest.h"

#include "kvoservices/overview/kvooverviewpage.h"

#include <QLabel>

namespace KvoServices {

KvoOverviewPageTest::KvoOverviewPageTest(const QString& dlgPath, QWidget* parent)
    : KVO::Dialog(parent, Framed, KVO::DialogButton::Close, KVO::DialogButton::Close), m_page(new KvoOverviewPage)
{
    setObjectName(QStringLiteral("KvoOverviewPageTest"));
    m_page->setPageXml(pageXml(dlgPath));
    setWindowTitle(m_page->title());
    for (QLabel* label : m_page->findChildren<QLabel*>())
        connect(label, &QLabel::linkActivated, this, &KvoOverviewPageTest::doLinkAction);
    setContent(m_page);
}

QString KvoOverviewPageTest::pageXml(const QString& dlgPath)
{
    // The path goes into the page as text: escaped for XML and HTML alike.
    const QString path = dlgPath.toHtmlEscaped();
    return QStringLiteral("<page spacer=\"true\"><title><![CDATA[Übersichtsseite]]></title>"
                          "<layout><spacing type=\"vertical\" size=\"10\"/><margin type=\"top\" size=\"10\"/></layout>"
                          "<elements>"
                          "<label name=\"heading\" row=\"0\" column=\"0\"><text><![CDATA[<b>Testseite</b>]]></text></label>"
                          "<hairline name=\"line\" row=\"1\" column=\"0\" orientation=\"horizontal\" weight=\"1\"/>"
                          "<label name=\"link\" row=\"2\" column=\"0\"><text><![CDATA[Formular <a href=\"vndlg://%1\">%1</a> "
                          "öffnen]]></text></label>"
                          "</elements></page>")
        .arg(path);
}

} // namespace KvoServices
