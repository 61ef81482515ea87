#include "steuer/KvoSteuerSchieberKategorien/vntaxsliderwidget.h"

#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/vnstyle.h"
#include "gui/tools/vntabwidget.h"
#include "gui/tools/vntoolframe.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorysliderwidget.h"
#include "widgets/scroll/scrollarea.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The topic table: the first rule whose code is the path's step at the
// rule's index (counted from 0) names the categories; a path too short for
// that index matches no rule.
struct TopicRule
{
    int part;
    QStringList codes;
    QStringList variables;
};

const QList<TopicRule>& topicRules()
{
    static const QList<TopicRule> rules = {
        {2, {"WK_AN", "WK"}, {"NichtselbstaendigeArbeit[0].SummeWerbungskosten"}},
        {2, {"WK_RE"}, {"NichtselbstaendigeArbeit[0].Werbungskosten.WerbungskostenVersorgungsbezuege"}},
        {2, {"EA"}, {"NichtselbstaendigeArbeit[0].Bruttoarbeitslohn"}},
        {1, {"RE"}, {}},
        {1, {"LF"}, {"LandUndForstwirtschaft[0].Einkuenfte"}},
        {1, {"GE"}, {"Gewerbebetrieb[0].Einkuenfte"}},
        {1, {"FB"}, {"SelbstaendigeArbeit[0].Einkuenfte"}},
        {1, {"VV"}, {"VermietungUndVerpachtung[0].Einkuenfte"}},
        {1, {"KV"}, {}},
        {2, {"AV"}, {"Sonderausgaben.Aktuell.BeguenstigteAltersvorsorgeaufwendungen"}},
        {2, {"KBK"}, {"Sonderausgaben.Aktuell.KinderbetreuungskostenPar10Nr5_Aufwand"}},
        {2, {"VORSORGE"}, {"Sonderausgaben.Aktuell.UebrigeVersicherungsbeitraege"}},
        {2, {"SPENDEN"}, {"Sonderausgaben.Aktuell.Spenden.Steuerbeguenstigt", "Sonderausgaben.Aktuell.Spenden.Partei"}},
        {2, {"SONDER"}, {}},
        {2, {"SPE"}, {"SonstigeEinkuenfte[0].Veraeusserungsgeschaefte.ZuBesteuern"}},
        {2, {"LE"}, {"SonstigeEinkuenfte[0].Leistungen.ZuBesteuern"}},
        {1, {"AB"}, {"AussergewoehnlicheBelastungen.Aktuell.ZwischensummeMitZumutbarerEigenbelastung"}},
        {1,
         {"HND"},
         {"Par35a.AufwendungenMiniJobsSumme", "Par35a.AufwendungenPflegeUndDienstleisterSumme",
          "Par35a.AufwendungenHandwerkerSumme"}},
    };
    return rules;
}

bool matches(const TopicRule& rule, const vnPath& path)
{
    if (path.count() <= rule.part)
        return false;
    for (const QString& code : rule.codes) {
        vnPathPart part;
        if (vnPathPart::parse(QStringRef(&code), &part) && path.segments().at(rule.part) == part)
            return true;
    }
    return false;
}

void makeTransparent(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 0));
    widget->setPalette(palette);
}

QScrollArea* makeScrollArea(QWidget* parent)
{
    auto* area = new KVO::ScrollArea(parent);
    area->setObjectName(QStringLiteral("vnTaxSliderScrollArea"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return area;
}

} // namespace

vnTaxSliderWidget::vnTaxSliderWidget(QWidget* parent)
    : QWidget(parent),
      m_sliderArea(makeScrollArea(this)),
      m_textArea(makeScrollArea(this)),
      m_inner(new QWidget(m_sliderArea)),
      m_text(new QWidget(m_textArea)),
      m_tips(new QLabel(m_text))
{
    setObjectName(QStringLiteral("vnTaxSliderWidget"));
    for (QWidget* widget : {static_cast<QWidget*>(m_sliderArea), static_cast<QWidget*>(m_textArea), m_inner, m_text})
        makeTransparent(widget);
    m_textArea->hide();

    m_inner->setObjectName(QStringLiteral("vnTaxSliderInnerWidget"));
    auto* inner = new QVBoxLayout(m_inner);
    inner->setContentsMargins(10, 5, 10, 5);
    inner->setSpacing(0);
    for (int i = 0; i <= m_lastCategory; ++i) {
        auto* category = new vnTaxCategorySliderWidget(m_inner, i == 0);
        category->hide();
        m_categories.append(category);
        inner->addWidget(category, 0, Qt::AlignTop);
    }
    inner->addStretch();
    m_sliderArea->setWidget(m_inner);

    m_text->setObjectName(QStringLiteral("vnTaxSliderTextWidget"));
    auto* text = new QVBoxLayout(m_text);
    text->setContentsMargins(10, 15, 10, 5);
    text->setSpacing(0);
    m_tips->setWordWrap(true);
    // The tips are the program's own text: their links may reach the program.
    connect(m_tips, &QLabel::linkActivated, this,
            [](const QString& link) { vnLinkDispatcher::dispatch(link, LinkOrigin::Program); });
    text->addWidget(m_tips);
    text->addStretch();
    m_textArea->setWidget(m_text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 5);
    layout->addWidget(m_sliderArea, 1, Qt::AlignLeft);
    layout->addWidget(m_textArea, 1, Qt::AlignLeft);

    // Changed tax data without a changed value (a filter, the remembered
    // computation) recompute the sliders too.
    if (vnCommonMainWindow* window = vn_getCommonMainWindow())
        connect(window, &vnCommonMainWindow::steuerDataChanged, this, [this] { setPath(m_path); });
}

vnTaxSliderWidget::~vnTaxSliderWidget() = default;

QStringList vnTaxSliderWidget::categoriesForPath(const vnPath& path)
{
    QStringList variables;
    for (const TopicRule& rule : topicRules()) {
        if (matches(rule, path)) {
            variables = rule.variables;
            break;
        }
    }
    if (path.getBesitzer() == BesitzerFrau)
        variables.replaceInStrings(QStringLiteral("[0]"), QStringLiteral("[1]"));
    return variables;
}

QString vnTaxSliderWidget::tipsText(const vnPath& path)
{
    // The areas are the same whoever's page it is ([M], [F], [B]).
    const QString area = path.isValid() ? path.segments().first().name : QString();
    const bool tricks = area == QLatin1String("TRICKS");
    const bool tipps = area == QLatin1String("TIPPS");
    QString text;
    if (tricks)
        text += QStringLiteral("<p>$SEMIBOLD_ON()Steuererklärung optimieren$SEMIBOLD_OFF()</p>\n"
                               "<p style=\"margin-bottom:13px;\">Hier haben wir für Sie Tipps und Tricks zusammengestellt, "
                               "mit denen Sie in Ihrer aktuellen Steuererklärung noch mehr Steuern sparen können.</p>\n");
    if (tipps)
        text += QStringLiteral("<p>$SEMIBOLD_ON()Tipps für $Y(1)$SEMIBOLD_OFF()</p>\n"
                               "<p style=\"margin-bottom:13px; margin-top:9px;\">Hier finden Sie wertvolle Tipps, mit denen "
                               "Sie ab dem nächsten Jahr Steuern sparen können.</p>\n");
    text += QStringLiteral("<p>$SEMIBOLD_ON()Steuerschieber$SEMIBOLD_OFF()</p>\n");
    if ((tricks || tipps) && path.count() == 1)
        text += QStringLiteral("<p style=\"margin-bottom:13px; margin-top:9px;\">Nutzen Sie den Steuerschieber: Er zeigt "
                               "Ihnen gleich, wie sich Änderungen auf Ihre Steuer auswirken.</p>\n");
    else
        text += QStringLiteral("<p style=\"margin-bottom:5px; margin-top:9px;\">Zu diesem Thema steht kein Steuerschieber "
                               "zur Verfügung, da die Tipps verschiedene Bereiche betreffen oder eine Änderung nicht "
                               "sinnvoll darstellbar ist.</p>\n");
    text += QStringLiteral("<p>$SEMIBOLD_ON()Das bedeuten die Symbole...$SEMIBOLD_OFF()</p>\n"
                           "<p><table cellspacing=\"0\" cellpadding=\"3\">\n"
                           "<tr><td width=\"19px\">$IMAGE(ICON_TRICK_GRUEN,16,16)</td><td>Hier gibt's Bares: Jeder Euro "
                           "bringt Ihnen mehr Geld.</td></tr>\n"
                           "<tr><td width=\"19px\">$IMAGE(ICON_TRICK_GELB,16,16)</td><td>Bringen Sie das Fass zum "
                           "Überlaufen: Erst wenn Sie den Grenzwert (z. B. den Arbeitnehmer-Pauschbetrag) überschreiten, "
                           "wirken sich Änderungen aus.</td></tr>\n"
                           "<tr><td width=\"19px\">$IMAGE(ICON_TRICK_ROT,16,16)</td><td>Ziel erreicht: Mit den bisher "
                           "erfassten Angaben holen Sie bereits das Maximum raus.</td></tr>\n"
                           "<tr><td width=\"19px\">$IMAGE(ICON_DEFAULT,16,16)</td><td>Das können Sie überspringen: Hier "
                           "haben Sie in Ihrer Steuererklärung keine Angaben gemacht.</td></tr>\n"
                           "</table></p>\n"
                           "<p><a href=\"help:///tech/steuerschieber.html\">So funktioniert's...</a></p>\n"
                           "</DIV>\n");
    return text;
}

void vnTaxSliderWidget::setPath(const vnPath& path)
{
    m_path = path;
    const BesitzerType owner = path.getBesitzer();
    const QStringList variables = categoriesForPath(path);
    bool shown = false;
    for (int i = 0; i < m_categories.size(); ++i) {
        vnTaxCategorySliderWidget* category = m_categories.at(i);
        if (i < variables.size()) {
            category->setCategory(variables.at(i), owner);
            category->show();
            shown = true;
        } else {
            category->hide();
            category->clearCategory();
        }
    }
    m_sliderArea->setVisible(shown);
    m_textArea->setVisible(!shown);
    m_tips->setText(vn_resolveImageLinks(vn_replaceMacroText(tipsText(path))));
    relayout(width(), height());
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    m_caseTree = steuer ? steuer->treeId() : 0;
    m_caseStamp = steuer ? steuer->changeStamp() : 0;
}

bool vnTaxSliderWidget::followCase()
{
    m_followQueued = false;
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const quint64 tree = steuer ? steuer->treeId() : 0;
    const quint64 stamp = steuer ? steuer->changeStamp() : 0;
    if (tree == m_caseTree && stamp == m_caseStamp)
        return false;
    setPath(m_path);
    return true;
}

void vnTaxSliderWidget::clearCategories()
{
    for (vnTaxCategorySliderWidget* category : qAsConst(m_categories)) {
        category->hide();
        category->clearCategory();
    }
}

void vnTaxSliderWidget::relayout(int width, int height)
{
    if (!m_inner || !m_sliderArea)
        return;
    const QMargins outer = layout()->contentsMargins();
    int m = outer.left() + outer.right();
    int n = outer.top() + outer.bottom();
    m_inner->setFixedWidth(width - m);
    m_sliderArea->setFixedWidth(width - m);
    const QMargins inner = m_inner->layout()->contentsMargins();
    m += inner.left() + inner.right();
    n += inner.top() + inner.bottom();
    const auto fitWidths = [this](int categoryWidth) {
        int sum = 0;
        for (vnTaxCategorySliderWidget* category : qAsConst(m_categories)) {
            category->setFixedWidth(categoryWidth);
            if (category->hasCategory())
                sum += category->sizeHint().height();
        }
        return sum;
    };
    int sum = fitWidths(width - m);
    const int extent = vn_pixelMetric(9);
    if (height < sum + extent + n) {
        m_inner->setFixedWidth(width - extent);
        // Narrower for the scroll bar, the captions may need more lines:
        // the height follows the final widths, so nothing is cut off.
        sum = fitWidths(width - m - extent);
    }
    m_inner->setFixedHeight(sum + n);
}

void vnTaxSliderWidget::paintEvent(QPaintEvent* event)
{
    // Later: a paint is no place to rebuild the sliders.
    if (!m_followQueued) {
        m_followQueued = true;
        QTimer::singleShot(0, this, &vnTaxSliderWidget::followCase);
    }
    if (!GetGlobal()->isNUVVersion())
        vnTabWidget::paintTabToolBackground(this, palette());
    QWidget::paintEvent(event);
}

void vnTaxSliderWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followCase();
}

void vnTaxSliderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout(event->size().width(), event->size().height());
}

void vnTaxSliderWidgetToolFrameInterface::open(bool opening)
{
    vnToolFrameInterface::open(opening);
    if (opening)
        tool()->updateGeometry();
}

int vnTaxSliderWidgetToolFrameInterface::preferredHeight(int)
{
    const QWidget* main = vnCommonApplication::commonMainWidget();
    return qMax(100, (main ? main->height() : 0) - 220);
}

QWidget* buildTaxSliderWidget(QWidget* frame, int)
{
    auto* widget = new vnTaxSliderWidget(frame);
    widget->setPath(vnPath());
    vnToolInterface::setInterface(widget, QStringLiteral("vnTaxSliderWidgetToolFrameInterface"));
    if (auto* toolFrame = qobject_cast<vnToolFrame*>(frame))
        QObject::connect(toolFrame, &vnToolFrame::trickPath, widget, &vnTaxSliderWidget::setPath);
    return widget;
}

vnToolFrameInterface* newTaxSliderToolFrameInterface(QWidget* widget)
{
    return new vnTaxSliderWidgetToolFrameInterface(widget);
}

namespace {
const vnAddToolBuildList taxSliderTool(QStringLiteral("vnTaxSliderWidget"), buildTaxSliderWidget);
const vnToolInterface taxSliderAdapter(QStringLiteral("vnTaxSliderWidgetToolFrameInterface"), newTaxSliderToolFrameInterface);
} // namespace
