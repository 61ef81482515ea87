#pragma once

#include "core/project/programmode.h"
#include "core/recent/kvodateixml.h"

#include <QPointer>
#include <QWidget>

class KVO_StartCenter;
class KnownCaseFilesFilter;
class KnownCaseFilesModel;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class vnFhoMainWindow;
class vnFileButton;
namespace KVO {
class HairLine;
class Label;
class ScrollAreaWithButton;
}
namespace KvoServices {
class VideoPreviewButton;
}

// The start centre's content. Left: a column of mode buttons (the checked
// one is the selected mode) and, with the online storage, a bar with the
// online service and the video show. Right: the selected mode's title, its
// actions ("Neu" or "Importieren", "Öffnen", "Datenübernahme"), in "HQ_STD*"
// editions the mode's introduction video, and the help link on finding case
// files. Along the bottom: the recent cases of every mode (pinned ones first,
// set off by a hair line) and the button back to the input. The recent list
// is read anew from the registry (kvoDateiXml) after every change of the
// options, the online storage or a pin.
//
// Every action becomes a start-page command for the main window's
// backstageAction (called directly) or a call of one of its operations;
// without a main window of type vnFhoMainWindow the actions do nothing.
class KVO_StartCenterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KVO_StartCenterWidget(KVO_StartCenter* parent);
    ~KVO_StartCenterWidget() override;

    // The checked mode button's mode; -1 when none is checked.
    // The mode whose button is checked; -1 when none is.
    int selectedMode() const;
    int leftColumnWidth() const { return m_leftColumnWidth; }
    int defaultLeftColumnWidth() const { return m_defaultLeftColumnWidth; }

    // The video entries of a mode ("<id>~<title>", separated by "|").
    static QString getVideoIdsForModi(PROGRAM_MODE mode);
    // The preview button shows the mode's picture (none without a picture).
    void setVideoPreviewModi(PROGRAM_MODE mode);

public slots:
    void showRecentFileContextMenu(QPoint pos);
    void changeModi(PROGRAM_MODE mode);
    void changeModi(int id);
    void showVideo();
    void showWorkshop();
    void newFile();
    void openFile();
    void startDatenuebernahme();
    void scrollbarChanged(int value);
    void goBack();
    void openRecentFile();
    void showCloudMenue();
    void importKasse();
    // Rebuilds the recent list once the current event is done; a burst of
    // changes rebuilds it once.
    void optionsChanged();
    bool isVideoPreviewButtonBigPossible();
    void showTolmExKlusiv();
    void rebuildFileButtonWidget();
    void cloudButtonClicked();
    void onTogglePinRequest(vnFileButton* button);
    void onEntryChanged(kvoDateiXmlEntry entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A mode is chosen; when none is, the user is asked to choose one.
    bool modeChosen();
    QWidget* createModiButtons();
    void addModiButton(PROGRAM_MODE mode);
    QWidget* createCloudBar();
    QWidget* createRightWidget();
    QWidget* createBottomBar();
    QWidget* createFileButtonWidget();
    void showRecentFiles(QWidget* list);
    static void setDarkScrollArea(QScrollArea* area);
    void sendBackstageAction(const QString& text);
    static vnFhoMainWindow* mainWindow();

    int m_leftColumnWidth;
    int m_defaultLeftColumnWidth;
    QButtonGroup* m_modiGroup;
    QWidget* m_modiColumn = nullptr;
    KVO::ScrollAreaWithButton* m_leftScrollArea = nullptr;
    // With the online storage: the separator above the cloud bar.
    QWidget* m_separator = nullptr;
    KVO::Label* m_headerLabel = nullptr;
    KvoServices::VideoPreviewButton* m_videoPreviewButton = nullptr;
    // The recent cases the row shows: the registry's, read anew for every
    // row, without cloud cases while the online storage is off.
    KnownCaseFilesModel* m_recentFiles;
    KnownCaseFilesFilter* m_listedFiles;
    KVO::Label* m_recentHeading = nullptr;
    QScrollArea* m_recentArea = nullptr;
    // Kept across rebuilds while an entry is pinned.
    QPointer<KVO::HairLine> m_hairLine;
    QPushButton* m_backButton = nullptr;
    bool m_rebuildQueued = false;
};
