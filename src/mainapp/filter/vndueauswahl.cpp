// The takeover run and the takeover selection page.
#include "mainapp/filter/vndueauswahl.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuiosplit.h"

#include "core/case/fallinfo.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/model/besitzertype.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cases/ehegattendaten.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/dialogs/vnfalleigenschaften.h"
#include "gui/help/fenuhelp.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnduestatus.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vntreedlgpixmap.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"
#include "kvoservices/cursor/waitcursor.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QMap>
#include <QSet>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// Protocol actions of a takeover: its start (with the text), its end of
// the copy, its result.
constexpr int kProtocolTakeover = 800;
constexpr int kProtocolTakeoverCopied = 900;
constexpr int kPersonalRecordStatusJoint = 2;
constexpr int kPersonalRecordStatusAlone = 4;
const QString kPersonalRecord = QStringLiteral("Aa_[M]\\Aa0001_");
const QString kActionPrefix = QStringLiteral("vnaction:///");

enum class Persons { Both, Taxpayer, Spouse };

// A progress bar step made only when the run started the bar.
class RunProgress
{
public:
    explicit RunProgress(int total, const QString& title = QStringLiteral("Datenübernahme läuft . . ."))
        : m_own(!vnMainProgressBar::isVisible())
    {
        if (m_own)
            vnMainProgressBar::start(title, 1, total, false, true);
    }
    void step() const
    {
        if (m_own)
            vnMainProgressBar::step(1);
    }
    // The bar closes when the run started it; otherwise it is left alone.
    void close() const
    {
        if (m_own)
            vnMainProgressBar::close();
    }

private:
    bool m_own;
};

void writeProtocol(ProjektIndex slot, int code)
{
    Protokoll_* protocol = slot.GetProtokoll();
    if (!protocol)
        return;
    protocol->Add(kProtocolTakeover, 0,
                  QStringLiteral("due_") + GlobalInst::mapModi2ShortStr(KVO::Project::getCurrentModi())
                      + QLatin1Char('_') + GetGlobal()->getSteuerjahrStr_4(0) + QLatin1Char('(')
                      + QString::number(code) + QLatin1Char(')'));
    protocol->Add(kProtocolTakeoverCopied, 0);
}

// Both persons were chosen: a marriage in the takeover year that ended by
// widowhood keeps the widowed person, a couple that may not be assessed
// jointly keeps the taxpayer.
Persons checkMarriage(ProjektIndex active)
{
    PersonenList* persons = PN(active, 0);
    const Steuer* steuer = GetSteuerPtr(active);
    if (!persons || !steuer)
        return Persons::Both;
    const QDate married = persons->getVerheiratetSeit();
    const int year = GetGlobal()->getSteuerjahr_4(0);
    if (!persons->isBefristetVerheiratet() && married.isValid()
        && married.year() == steuer->getDatenuebernahmeVeranlagungsjahr()) {
        std::optional<Persons> widowed;
        persons->initVerwitwetImSteuerjahr(QDate(year - 1, 1, 1));
        if (persons->getVerwitwetImSteuerjahr(1))
            widowed = Persons::Spouse;
        else if (persons->getVerwitwetImSteuerjahr(0))
            widowed = Persons::Taxpayer;
        persons->initVerwitwetImSteuerjahr(QDate(year, 1, 1));
        if (widowed)
            return *widowed;
    }
    return persons->DarfRechnungVeranlagung(ZUSAMMENVERANLAGUNG) ? Persons::Both : Persons::Taxpayer;
}


// The empty records of the topics go (release removes only empty ones).
void releaseEmptyTopicRecords(Steuer* steuer)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* root = tree ? tree->getRoot() : nullptr;
    for (const vnNaviNode* topic = root ? root->getFirstChild() : nullptr; topic; topic = root->getNextChild(topic)) {
        if (!topic->isVisible())
            continue;
        for (DatenBase* record : vn_recordsOfNode(steuer, topic))
            record->release();
    }
}

bool isUntouchedTopic(const QString& dlgPath)
{
    return dlgPath.startsWith(QLatin1String("UEBER")) || dlgPath.startsWith(QLatin1String("VORB"))
        || dlgPath.startsWith(QLatin1String("START"));
}

} // namespace

int vn_dueAuswahlFromPreset(int preset)
{
    return preset < DueAbbrechen || preset > DueAssistent || preset == DueTeildatenuebernahme ? DueAbbrechen : preset;
}

void vn_runDatenuebernahme(int& code)
{
    const bool test = vn_isAnyTest();
    Persons persons = code == DueAlleRelevantenBeide || code == DueNurPersoenlicheBeide ? Persons::Both
                      : code == DueAlleRelevantenEhegatte || code == DueNurPersoenlicheEhegatte
                          ? Persons::Spouse
                          : Persons::Taxpayer;
    const bool spouseByCode = persons == Persons::Spouse;
    int personalOnly = code >= DueAlleRelevantenBeide && code <= DueAlleRelevantenEhegatte ? 0 : 1;

    const KvoServices::WaitCursor wait;
    const ProjektIndex defaultSlot = ProjektIndex::defaultIndex();
    const ProjektIndex copySlot = vn_getNextFreeSteuerPtrIndex();
    if (!copySlot.isValid() || !GetSteuerPtr(defaultSlot)) {
        vn_tellNoFreeTakeoverSlot();
        return;
    }
    const RunProgress progress(9 + (spouseByCode ? 2 : 0) + (test ? 0 : 3));
    vn_copySteuerPtr(defaultSlot, copySlot, 0);
    progress.step();
    // The spouse alone needs a second slot; it is found before anything
    // changes, so that a missing one leaves the case as it was.
    const ProjektIndex splitSlot = spouseByCode ? vn_getNextFreeSteuerPtrIndex() : ProjektIndex();
    if (spouseByCode && !splitSlot.isValid()) {
        DeleteSteuerPtr(copySlot);
        progress.close();
        vn_tellNoFreeTakeoverSlot();
        return;
    }

    if (persons == Persons::Both)
        persons = checkMarriage(ProjektIndex::activeIndex());
    progress.step();
    // The copy gets the entries too: it is what comes back into the slot.
    writeProtocol(ProjektIndex::activeIndex(), code);
    writeProtocol(copySlot, code);
    progress.step();
    DeleteSteuerPtr(defaultSlot);
    vn_neuesProjekt(defaultSlot);
    progress.step();

    switch (persons) {
    case Persons::Both: vn_copySteuerPtr(copySlot, defaultSlot, 0); break;
    case Persons::Taxpayer:
        vn_copySteuerPtr(copySlot, defaultSlot, 0);
        vn_keepTaxpayerOnly(GetSteuerPtr(defaultSlot));
        break;
    case Persons::Spouse: {
        const ProjektIndex original = vn_getOrgSteuerPtrIndex();
        vn_setOrgSteuerPtrIndex(copySlot);
        vn_copySteuerPtr(copySlot, splitSlot, 0);
        progress.step();
        vn_trennenZusammenfuehren(TrennenZusammenfuehrenTrennen, splitSlot, QDate());
        writeProtocol(ProjektIndex::activeIndex(), code);
        vn_setOrgSteuerPtrIndex(original);
        progress.step();
        DeleteSteuerPtr(splitSlot);
        break;
    }
    }
    progress.step();

    vnNaviView* view = vn_getNaviView();
    if (view)
        view->rebuild();
    progress.step();
    vn_setDueStatusRootNodes(personalOnly, nullptr);
    progress.step();

    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    vn_deleteAllDueStatusReject(active);
    releaseEmptyTopicRecords(active);
    vn_setEditingStatusFromDueStatusAllNodes();
    if (copySlot != defaultSlot)
        DeleteSteuerPtr(copySlot);
    progress.step();

    if (active) {
        active->SetSichernNoetig();
        if (Protokoll_* protocol = active->Protokoll())
            protocol->Add(Protokoll_::DatenuebernahmeFertig, 0);
    }
    if (vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties)) {
        vn_SaveFallInfo(properties->getData(QStringLiteral("FallSpeicherort")).toQString(), 6, properties,
                        defaultSlot);
        properties->setData(QStringLiteral("FallDatenuebernahmeArt"), DatenTyp(code));
    }
    progress.step();
    if (test) {
        progress.close();
        return;
    }
    // After the run has returned to the event loop.
    if (QWidget* main = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(main, "slotDoAfterDatenuebernameDialog", Qt::QueuedConnection);
}

void vn_tellNoFreeTakeoverSlot()
{
    kvoMessageError(vnCommonApplication::commonMainWidget(),
                    KvoServices::MessageText(QStringLiteral("Für die Datenübernahme ist kein Platz für einen weiteren "
                                                            "Fall frei. Bitte schließen Sie nicht benötigte Fälle und "
                                                            "versuchen Sie es erneut.")),
                    false, QStringLiteral("Fehler"));
}

void vn_keepTaxpayerOnly(Steuer* steuer)
{
    DatendesEheGattenloeschen(steuer, BesitzerFrau, true);
    DatenBase* record = steuer ? steuer->GetDB(kPersonalRecord) : nullptr;
    if (!record || record->className() != QLatin1String("Aa0001_"))
        return;
    if (record->getValue(QStringLiteral("aa1_Veranlagungsart")).toInt() == kPersonalRecordStatusJoint)
        record->setValue(QStringLiteral("aa1_Veranlagungsart"), DatenTyp(kPersonalRecordStatusAlone));
    record->setValue(QStringLiteral("aa1_beideEintragen"), DatenTyp(false));
}

void vn_setDueStatusRootNodes(int& personalOnly, vnNaviNode* root)
{
    if (!root) {
        vnNaviView* view = vn_getNaviView();
        vnNaviTreeBase_* tree = view ? view->getTree() : nullptr;
        if (!tree)
            return;
        view->rebuild();
        root = tree->getRoot();
        if (!root)
            return;
    }
    for (vnNaviNode* topic = root->getFirstChild(); topic; topic = root->getNextChild(topic)) {
        if (isUntouchedTopic(topic->getDlgPath()))
            continue;
        for (vnNaviNode* node = topic->getFirstChild(); node; node = topic->getNextChild(node)) {
            const vnNaviBaseNode* base = node->getBaseNode();
            const bool rejected = personalOnly != 0 ? !topic->getDlgPath().startsWith(QLatin1String("AA"))
                                                    : !base->getDUeNoDelete() && base->getDUeNotRelevant();
            const int status = rejected ? DueStatusReject : DueStatusAccept;
            vn_setDueStatusOneRootNode(node, status, true);
            vn_updateDueStatusAllParents(node, status);
        }
    }
}

// The selection dialog.

// The caller's flag is not read by any behaviour of this tax year.
vnDueAuswahl::vnDueAuswahl(const QString& path, const QString& title, int* mode, ProjektIndex slot, int*,
                           QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags),
      m_mode(mode ? *mode : 0),
      m_slot(slot),
      m_properties(vnProfileFactory::build(QStringLiteral("FileProperties"), path.isEmpty()))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(!title.isEmpty() ? title
                   : isPartial()    ? QStringLiteral("Teildatenübernahme")
                                    : QStringLiteral("Datenübernahme"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setContentsMargins(0, 0, 0, 0);

    // The earlier case's properties, read from its file into the dialog's
    // own dictionary; without a file the open case's, as a copy.
    if (!path.isEmpty()) {
        vn_GetFallInfo(path, m_properties.get());
        const cloudFile entry = vnTolmCloudUtils::isCloudActive() ? cloudFile::fromAccFile(path + QStringLiteral(".acc"))
                                                                   : cloudFile();
        if (entry.isValid())
            m_properties->setDataNotPersistent(QStringLiteral("FallName"), DatenTyp(entry.humanReadableFileName()));
        else
            m_properties->setDataNotPersistent(QStringLiteral("FallSpeicherort"), DatenTyp(path));
    }

    m_browser = new vnDueAuswahlBrowser(this);
    m_browser->setObjectName(QStringLiteral("vnDueAuswahlBrowser"));
    m_browser->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAsNeeded);
    const int side = isPartial() ? 650 : 600;
    m_browser->resize(side, side);
    m_browser->setMinimumSize(side, 200);
    if (isPartial())
        setMinimumWidth(side);
    else
        setFixedWidth(side);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->addStretch();
    if (isPartial()) {
        auto* ok = new QPushButton(QStringLiteral("Ok"), this);
        connect(ok, &QPushButton::clicked, this, &vnDueAuswahl::teildatenuebernahmeDialog);
        buttons->addWidget(ok);
    }
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(cancel, &QPushButton::clicked, this, &vnDueAuswahl::cancelDialog);
    buttons->addWidget(cancel);
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    connect(help, &QPushButton::clicked, this, &vnDueAuswahl::showHelp);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);

    connect(m_browser, &vnDueAuswahlBrowser::actionLink, this, &vnDueAuswahl::linkClicked);
    connect(m_browser, &vnDueAuswahlBrowser::geoUpdated, this, &vnDueAuswahl::updatePos);
    connect(m_browser, &vnDueAuswahlBrowser::teilDueAuswahl, this, &vnDueAuswahl::setTeilDueAuswahl);
    connect(m_browser, &VNQWebKit::loadFinished, m_browser, &vnDueAuswahlBrowser::updateGeo);

    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &vnDueAuswahl::showHelp);
    if (isPartial())
        buildTeilDueHtmlTree();
    else
        m_browser->setResourceContext(QStringLiteral("FENUHTML_SELECTOR_"));
    QTimer::singleShot(0, this, &vnDueAuswahl::setInitialUrl);
}

vnDueAuswahl::~vnDueAuswahl() = default;

void vnDueAuswahl::setTeilDueAuswahl(QString selection)
{
    // Only what the tree offered: a page cannot name other records.
    m_teilDueAuswahl = offeredOnly(selection);
}

void vnDueAuswahl::updatePos(QSize size)
{
    int height = size.height() + 110;
    const int available = QApplication::desktop()->availableGeometry(this).height() - 200;
    if (available < height)
        height = available;
    resize(size.width(), height);
}

void vnDueAuswahl::showHelp()
{
    KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2,
                   isPartial() ? QStringLiteral("tech/zusammenfuehren_auswahl.html")
                               : QStringLiteral("tech/datenuebernahme.html"));
}

void vnDueAuswahl::postBackToCaller() const
{
    auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
    if (window && window->isPLHConnectedOrMVMode())
        PostQtWmCommand(*window,
                        window->isMVMode() ? CommandId::BackToClientManagement : CommandId::BackToPlatform);
}

void vnDueAuswahl::cancelDialog()
{
    m_auswahl = DueAbbrechen;
    postBackToCaller();
    reject();
}

void vnDueAuswahl::teildatenuebernahmeDialog()
{
    choose(DueTeildatenuebernahme);
}

void vnDueAuswahl::setInitialUrl()
{
    // The partial takeover's page belongs to the merge of spouses' cases.
    if (isPartial())
        m_browser->loadPage(QUrl(QStringLiteral("vnfile:///")
                                 + vn_translate(QStringLiteral("fenuhtml_teildatenuebernahme_est.html"))));
}

void vnDueAuswahl::linkClicked(QUrl url)
{
    const QString text = url.toString();
    const int at = text.indexOf(kActionPrefix);
    if (at < 0)
        return;
    const QString action = text.mid(at + kActionPrefix.size());
    static const QMap<QString, int> kChoices{
        {QStringLiteral("alle_relevanten_beide"), DueAlleRelevantenBeide},
        {QStringLiteral("alle_relevanten_steuerpflichtiger"), DueAlleRelevantenStpfl},
        {QStringLiteral("alle_relevanten_ehegatte"), DueAlleRelevantenEhegatte},
        {QStringLiteral("nur_persoenliche_beide"), DueNurPersoenlicheBeide},
        {QStringLiteral("nur_persoenliche_steuerpflichtiger"), DueNurPersoenlicheStpfl},
        {QStringLiteral("nur_persoenliche_ehegatte"), DueNurPersoenlicheEhegatte},
    };
    if (action == QLatin1String("falleigenschaften"))
        vn_showFallEigenschaften(m_properties.get(), false, 0, 0, this, true);
    else if (action == QLatin1String("teildatenuebernahme"))
        teildatenuebernahmeDialog();
    else if (action == QLatin1String("abbrechen"))
        cancelDialog();
    else if (action == QLatin1String("hilfe"))
        showHelp();
    else if (kChoices.contains(action))
        choose(kChoices.value(action));
}

void vnDueAuswahl::closeEvent(QCloseEvent* event)
{
    postBackToCaller();
    QWidget::closeEvent(event);
}

void vnDueAuswahl::choose(int code)
{
    // Recorded only once chosen: a cancelled choice leaves the case as it
    // was (a protocol entry marks it changed).
    if (Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll()) {
        protocol->Add(kProtocolTakeover, 0,
                      QStringLiteral("due_auswahl_") + GetGlobal()->getSteuerjahrStr_4(0) + QLatin1Char('(')
                          + QString::number(isPartial() ? 3 : 1) + QLatin1Char(')'));
        protocol->Add(kProtocolTakeoverCopied, 0);
    }
    m_auswahl = code;
    accept();
}

// The browser.

vnDueAuswahlBrowser::vnDueAuswahlBrowser(vnDueAuswahl* parent) : VNQWebKit(parent) {}

void vnDueAuswahlBrowser::loadPage(QUrl url)
{
    loadUrl(url);
}

void vnDueAuswahlBrowser::setTeilDueAuswahl(QString selection)
{
    emit teilDueAuswahl(selection);
}

QString vnDueAuswahlBrowser::teilDueHtmlTree() const
{
    return vnDueAuswahl::teilDueHtmlTree();
}

void vnDueAuswahlBrowser::updateGeo()
{
    const QVariant height = evaluateJavaScript(QStringLiteral("vnGetContentHeight();"));
    bool ok = false;
    const int pixels = height.toInt(&ok);
    if (ok && pixels > 0 && parentWidget())
        emit geoUpdated(QSize(parentWidget()->width(), pixels + 5));
}

bool vnDueAuswahlBrowser::doNotLoadUrl(const QUrl& url)
{
    if (url.toString().contains(QLatin1String("vnaction:///"))) {
        emit actionLink(url);
        return true;
    }
    const QString scheme = url.scheme();
    const bool named = scheme == QLatin1String("http") || scheme == QLatin1String("https")
                       || scheme == QLatin1String("ftp") || scheme == QLatin1String("mailto");
    linkActivated(scheme + QStringLiteral("://") + (named ? url.host().toUpper() : QString()) + url.path());
    return VNQWebKit::doNotLoadUrl(url);
}

QVector<QPair<QString, QObject*>> vnDueAuswahlBrowser::javaScriptWindowObjects()
{
    return {{QStringLiteral("vnDueAuswahlBrowser"), this}};
}

// The partial takeover's tree.

namespace {

const QString kTreeOption = QStringLiteral("TeildatenuebernahmeHtmlTree");
const QString kAdministrationTopic = QStringLiteral("VERW[B]");
// The developer test flag that shows each topic's data path.
constexpr quint32 kShowPathsFlag = 4;
// The navigation node kind of a form that lists entries of its own.
constexpr int kListNodeType = 4;

// Each row's three choices are one group because they share the row's
// form; a "</form>" inside the first cell would end it early and join the
// later choices of every row into one group.
const QString kCheckedCell = QStringLiteral(
    "<td style=\"width:33px; text-align:center;\"><input type=\"radio\" checked=\"checked\" name=\"NodeRadio\" "
    "value=\"%1\" onclick=\"radiobox(this)\"></td>\n");
const QString kUncheckedCell = QStringLiteral(
    "<td style=\"width:33px; text-align:center;\"><input type=\"radio\" name=\"NodeRadio\" value=\"%1\" "
    "onclick=\"radiobox(this)\"></td>\n");
const QString kEmptyCell = QStringLiteral("<td style=\"width:33px; text-align:center;\"></td>\n");
const QString kRowEnd = QStringLiteral("</tr></table></form></td></tr>\n");

QString groupRow(const QString& title)
{
    return QStringLiteral("<tr><td colspan=\"3\"><b>%1</b></td></tr>\n").arg(title.toHtmlEscaped());
}

// The topic's amounts in the help-association editions ($GETSUMTEXT).
QString sumText(const QString& path)
{
    if (!vnOptionsGlobal::isProg(QStringLiteral("HQ*")))
        return QString();
    QString text = vn_replaceMacroText(QStringLiteral("$GETSUMTEXT(%1, Beide)").arg(path));
    if (text.startsWith(QLatin1String("<![CDATA[")))
        text.remove(0, 9);
    if (text.endsWith(QLatin1String("]]>")))
        text.chop(3);
    return QStringLiteral("<div style=\"padding-left: 15px; color:#4d5155; line-height:115%; font-size:11px;\">")
           + text + QStringLiteral("</div>");
}

QString rowStart(const QString& icon, const QString& title, const QString& path)
{
    return QStringLiteral("<tr><td>&nbsp;&nbsp;<img src=\"vnfile:///%1\" style=\"width: 16px; height: 16px\"/> %2 %3</td>"
                          "<td style=\"width:20px;\"></td><td style=\"width:100px;\"><form><table class=\"ohneb\"><tr>\n")
        .arg(icon, title.toHtmlEscaped(), sumText(path));
}

// The developer's view shows each topic's data path behind its title.
QString shownTitle(const QString& title, const QString& path)
{
    return vn_getTestFlags() & kShowPathsFlag ? title + QStringLiteral(" (") + path + QLatin1Char(')') : title;
}

// Puts the case of the default slot aside into a free slot for as long as
// it lives, and puts it back, whatever way the tree's building ends.
class CaseAside
{
public:
    CaseAside() : m_slot(vn_getNextFreeSteuerPtrIndex())
    {
        if (m_slot.isValid() && GetSteuerPtr(ProjektIndex::defaultIndex()))
            CaseSlots::install(m_slot, CaseSlots::take(ProjektIndex::defaultIndex()));
        else
            m_slot = ProjektIndex();
    }
    ~CaseAside() { restore(); }
    CaseAside(const CaseAside&) = delete;
    CaseAside& operator=(const CaseAside&) = delete;

    bool isValid() const { return m_slot.isValid(); }
    void restore()
    {
        if (!m_slot.isValid())
            return;
        CaseSlots::install(ProjektIndex::defaultIndex(), CaseSlots::take(m_slot));
        DeleteSteuerPtr(m_slot);
        m_slot = ProjektIndex();
    }

private:
    ProjektIndex m_slot;
};

} // namespace

QString vnDueAuswahl::teilDueHtmlTree()
{
    return vnOptionsGlobal::getOptionData(kTreeOption, OptionSection::Private).toQString();
}

void vnDueAuswahl::buildTeilDueHtmlTree()
{
    const KvoServices::WaitCursor wait;
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const bool withTree = tree && tree->getRoot();
    const RunProgress progress(withTree ? 7 : 4, QStringLiteral("Erstelle Auswahl . . ."));
    m_offered.clear();
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), kTreeOption, OptionSection::Private);

    QString html;
    {
        CaseAside aside;
        progress.step();
        if (aside.isValid() && vn_copySteuerPtr(m_slot, ProjektIndex::defaultIndex(), 0)) {
            progress.step();
            if (withTree) {
                vnNaviView* view = vn_getNaviView();
                if (view)
                    view->rebuild();
                progress.step();
                const vnNaviTreeBase_* shown = vn_getNaviTree();
                const vnNaviNode* root = shown ? shown->getRoot() : nullptr;
                progress.step();
                html = appendNaviNodeRows(root) + appendSonderknoten();
                if (!html.isEmpty())
                    html = QStringLiteral(
                               "<div class=\"togglecontentbackground togglecontent\" style=\"line-height:140%;"
                               "height:250px;margin-top:-2px;overflow-y:scroll;background:url(vnfile:///"
                               "fenuhtml_teildatenbackground.png) repeat-y right ; background-size: 120px 28px;\">\n"
                               "<table class=\"ohneb\">\n")
                           + html + QStringLiteral("\n</table>\n</div>\n");
                progress.step();
            }
        }
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(html), kTreeOption, OptionSection::Private);
        aside.restore();
        progress.step();
    }
    progress.step();
    if (vnNaviView* view = vn_getNaviView())
        view->rebuild();
    progress.close();
}

QString vnDueAuswahl::appendNaviNodeRows(const vnNaviNode* node)
{
    Steuer* second = GetSteuerPtr(m_slot);
    if (!node || !m_slot.isValid() || !second)
        return QString();
    const int level = node->getLevel();
    QString html;
    bool hasRow = false;
    if (node->isVisible() && level >= 0) {
        const QString path = node->getDatapath().toString();
        const QString title = shownTitle(node->getTitle(), path);
        // A topic without data of its own groups its forms.
        const bool hasRecord = level == 0 && !node->getDatapath().isValid() ? true
                                                                              : second->GetDB(node->getDatapath()) != nullptr;
        if (hasRecord && level == 0) {
            html = groupRow(title);
            hasRow = true;
        } else if (hasRecord) {
            const QString row = formRow(node, title, path);
            hasRow = !row.isEmpty();
            html = row;
        }
    }
    if (level < 0 || (node->isVisible() && hasRow && level == 0)) {
        QString children;
        for (const vnNaviNode* child = node->getFirstChild(); child; child = node->getNextChild(child))
            children += appendNaviNodeRows(child);
        if (level == 0 && children.isEmpty())
            return QString();
        html += children;
    }
    return html;
}

QString vnDueAuswahl::formRow(const vnNaviNode* node, const QString& title, const QString& path)
{
    QString cells;
    if (path == kPersonalRecord) {
        const int mode = GetGlobal()->getDatenuebernahmeModus();
        if (mode == 6)
            return QString();
        cells = mode == 4 ? kEmptyCell + offer(kCheckedCell, 'A', path) + kEmptyCell
                          : kEmptyCell + kEmptyCell + offer(kCheckedCell, 'N', path);
    } else {
        cells = threeChoices(path);
    }
    QString icon;
    if (node->getBaseNode()->getType() == kListNodeType) {
        icon = QStringLiteral("ICON_DIALOGPLUS");
    } else {
        const int owner = node->getShowOwner();
        const FormDef* form = FormCatalog::instance().form(node->getDlgPath());
        const bool spouseNode = owner != BesitzerBeide && form && form->isPerPerson();
        icon = vn_getTreeDlgPixmapName(DatenBase::TakenOver, 1, owner, spouseNode, false, false);
    }
    return rowStart(icon, title, path) + cells + kRowEnd;
}

QString vnDueAuswahl::threeChoices(const QString& path)
{
    return offer(kCheckedCell, 'M', path) + offer(kUncheckedCell, 'A', path) + offer(kUncheckedCell, 'N', path);
}

QString vnDueAuswahl::offer(const QString& cell, char letter, const QString& path)
{
    const QString value = QLatin1Char(letter) + path;
    m_offered.insert(value);
    return cell.arg(value.toHtmlEscaped());
}

QString vnDueAuswahl::appendSonderknoten()
{
    Steuer* second = GetSteuerPtr(m_slot);
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* administration = tree ? tree->getNode(kAdministrationTopic) : nullptr;
    if (!second || !administration)
        return QString();
    QMap<QString, const vnNaviNode*> byPath;
    for (const vnNaviNode* child = administration->getFirstChild(); child; child = administration->getNextChild(child)) {
        if (child->isVisible() && child->getDatapath().isValid())
            byPath.insert(child->getDatapath().toString(), child);
    }
    QString html;
    for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
        if (!second->GetDB(it.value()->getDatapath()))
            continue;
        if (html.isEmpty())
            html = groupRow(QStringLiteral("Verwaltung"));
        const QString title = shownTitle(it.value()->getTitle(), it.key());
        html += rowStart(vn_getTreeDlgPixmapName(DatenBase::TakenOver, 1, BesitzerMann, false, false, false), title,
                         it.key())
                + threeChoices(it.key()) + kRowEnd;
    }
    return html;
}

QString vnDueAuswahl::offeredOnly(const QString& selection) const
{
    QStringList kept;
    for (const QString& item : selection.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (m_offered.contains(item))
            kept.append(item);
    }
    return kept.join(QLatin1Char(';'));
}

namespace {

// Drops the record at path in the case; a missing record changes nothing.
void dropRecord(Steuer* steuer, const QString& path)
{
    if (steuer)
        DatenBase::removeWithData(steuer->GetDB(path));
}

} // namespace

void vn_applyTeilDueAuswahl(ProjektIndex other, const QString& selection, bool onlyDrops)
{
    Steuer* partner = GetSteuerPtr(other);
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    const vnPath personal(kPersonalRecord);
    for (const QString& item : selection.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString path = item.mid(1);
        const vnPath parsed(path);
        if (!parsed.isValid() || personal.startsWith(parsed))
            continue;
        switch (item.at(0).unicode()) {
        case 'N':
            dropRecord(partner, path);
            break;
        case 'A':
            if (!onlyDrops)
                dropRecord(active, path);
            break;
        case 'M':
            if (!onlyDrops && active && active->GetDB(path))
                dropRecord(partner, path);
            break;
        default:
            break;
        }
    }
    // Applied also without a selection: a partner case whose only data are
    // the person taken over offers no row, and its "Ok" must still merge.
    applyTrennenZusammenfuehren(1);
    if (auto* window = qobject_cast<vnCommonMainWindow*>(vnCommonApplication::commonMainWidget()))
        window->rebuildNaviView();
}
