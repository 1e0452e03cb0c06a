#pragma once
// The file manager of the current project: the project's files with their kind and date, filtered
// by hole and kind and sorted by name or date; the details of the file clicked; the commands that
// load it for review or hand it to another window. Its splice and merge tabs share the hole lists.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "platform/Forms.h"
#include "review/FileDetails.h"
#include "review/MergeRuns.h"
#include "review/ProjectFiles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class QFrame;
class QLineEdit;
class QStackedWidget;

namespace platform {
class ListHeadings;
class PictureBox;
class SBList;
}  // namespace platform

class frmFile : public platform::Form, public platform::DefaultInstance<frmFile> {
    Q_OBJECT
  public:
    frmFile();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

    void LocateDrillHoles();
    void listprojectfiles();

    // ---- handlers
    void FileHoles_Click();
    void show_all_Click();
    void show_tarvik_Click();
    void sortalph_Click();
    void sortdate_Click();
    void TBSelect_Click(int tab);
    void filelist_Click();
    void filedetscroll_Change();
    void corvan_detail_Click();
    void complot_Click();
    void comedit_Click();
    void comprint_Click();
    void comexport_Click();
    void comcaliper_Click();
    void comELK_Click();
    void comconvert_Click();
    void cmdclose_Click(int index);

    // ---- the splice page
    void enterSpliceTab();
    void DrillHoles_Click();
    void tooldesc_Click();
    void chkrundisplay_Click();
    void runlist_Click();
    void SetSpliceOptions(bool enable);
    void comdetails_Click();
    void cmdclosedetails_Click();
    void complotsplice_Click();
    void picsplice_MouseDown(int button, int shift, double x, double y);
    void PtScroll_Change();
    void comsetsplicept_Click();
    void comswaplog_Click();
    void comclearsplicept_Click();
    void comspliceoption_Click();
    void cmdcloseoption_Click();
    void comsplice_Click();
    void comproceedYES_Click();
    void comproceedNO_Click();
    // Redraws the splice plot.
    void redrawSplice();
    // What the splice page printed in its plot last (procedure, messages).
    const QStringList& splicePrinted() const { return splicePrinted_; }

    // ---- the merge page
    void LocateDrillHoleMergeRuns();
    void DrillHolesMerge_Click();
    void listmerge_Click();
    void comselectall_Click();
    void comdelectall_Click();
    void commerge_Click();
    // What the merge page's result panel printed last.
    const QStringList& mergeReport() const { return mergeReport_; }

    // The entry shown at row k (kind and path travel with it).
    const FileEntry& entry(int row) const { return entries_.at(size_t(row)); }
    int entryCount() const { return int(entries_.size()); }
    // The project folder as the window lists it.
    QString projectFolderPath() const;

    // ---- controls
    QLabel* current_project = nullptr;
    QLabel* current_drive = nullptr;
    QTabBar* TBSelect = nullptr;
    platform::SBList* filelist = nullptr;
    QComboBox* FileHoles = nullptr;
    QRadioButton* show_tarvik = nullptr;
    QRadioButton* show_all = nullptr;
    QCheckBox* corvan_detail = nullptr;
    QRadioButton* sortalph = nullptr;
    QRadioButton* sortdate = nullptr;
    platform::PictureBox* picport = nullptr;
    platform::PictureBox* filedet = nullptr;
    QScrollBar* filedetscroll = nullptr;
    // The details panel's controls, for the routines that print into it.
    DetailsPanel detailsPanel() const { return {picport, filedet, filedetscroll}; }
    QPushButton* complot = nullptr;
    QPushButton* comedit = nullptr;
    QPushButton* comprint = nullptr;
    QPushButton* comexport = nullptr;
    QPushButton* comconvert = nullptr;
    QFrame* picCaliper = nullptr;
    QPushButton* comcaliper = nullptr;
    QFrame* picELK = nullptr;
    QPushButton* comELK = nullptr;
    std::array<QPushButton*, 3> cmdclose{};
    QComboBox* DrillHoles = nullptr;
    QComboBox* DrillHolesMerge = nullptr;
    QStackedWidget* pages = nullptr;

    // ---- splice page
    platform::SBList* tooldesc = nullptr;
    platform::SBList* runlist = nullptr;
    platform::ListHeadings* runHeadings = nullptr;
    // The start and end depth headings, naming the listed runs' depth unit.
    QLabel* runStartHeading = nullptr;
    QLabel* runEndHeading = nullptr;
    QCheckBox* chkrundisplay = nullptr;
    QFrame* picoverlap = nullptr;
    QLabel* lboverlap = nullptr;
    QLabel* lbsamplerate1 = nullptr;
    QLabel* lbsamplerate2 = nullptr;
    QPushButton* comdetails = nullptr;
    platform::PictureBox* picdetails = nullptr;
    QPushButton* cmdclosedetails = nullptr;
    QRadioButton* optcomplete = nullptr;
    QRadioButton* optoverlap = nullptr;
    QCheckBox* chkoffset = nullptr;
    QPushButton* complotsplice = nullptr;
    QPushButton* comsetsplicept = nullptr;
    QPushButton* comclearsplicept = nullptr;
    QFrame* picswap = nullptr;
    QPushButton* comswaplog = nullptr;
    QPushButton* comspliceoption = nullptr;
    QPushButton* comsplice = nullptr;
    platform::PictureBox* picsplice = nullptr;
    // "STANDBY ..." over the plot while it is drawn.
    QLabel* picstandby = nullptr;
    // The markers of run 1 and run 2 placed after the splice procedure's lines: elements 1 to 3
    // beside the segments, 4 beside the header line.
    std::array<QLabel*, 4> imgrun1{};
    std::array<QLabel*, 4> imgrun2{};
    QScrollBar* PtScroll = nullptr;
    QFrame* picoptions = nullptr;
    QRadioButton* optheader1 = nullptr;
    QRadioButton* optheader2 = nullptr;
    std::array<QRadioButton*, 4> optavg{};
    QPushButton* cmdcloseoption = nullptr;
    QFrame* picproceed = nullptr;
    QPushButton* comproceedYES = nullptr;
    QPushButton* comproceedNO = nullptr;

    // ---- merge page
    platform::SBList* listmerge = nullptr;
    platform::ListHeadings* mergeHeadings = nullptr;
    QPushButton* comselectall = nullptr;
    QPushButton* comdelectall = nullptr;
    QLineEdit* mergeMINdepth = nullptr;
    QLineEdit* mergeMAXdepth = nullptr;
    QLineEdit* mergeinterval = nullptr;
    QPushButton* commerge = nullptr;
    platform::PictureBox* picmerge = nullptr;

  private:
    // The hole lists show each hole readably on one line (platform/NameBytes.h) and hold the hole
    // itself beside it: the hole chosen, or the text of an entry that is no hole ("All holes").
    static void addHoles(QComboBox* list, const QStringList& holes);
    static QString chosenHole(const QComboBox* list);
    void buildView();
    void buildMergePage(QWidget* page);
    void buildSplicePage(QWidget* page);
    void showRunMarkers();
    void hideProcedureMarkers();
    // Shows or hides the notice and the hourglass.
    void showStandby(bool shown);
    void showSwapColour();
    void printIntoSplice(const QStringList& lines, const std::vector<bool>& bold);
    // Shows entry r's tick (1-based) as its row picture.
    void showMergeTick(int r);
    void setMergeFields(const MergeFields& fields);
    void setCommands(bool plot, bool edit, bool exportOn, bool print, bool convert);
    // The selected entry, or null for none.
    const FileEntry* selected() const;

    std::vector<FileEntry> entries_;
    bool rebuilding_ = false;
    // A file was under review when the window opened (the opening lets go of it).
    bool reviewHeld_ = false;
    QStringList mergeReport_;
    QStringList splicePrinted_;
    // A redraw asked while the plot is being drawn (from a handler run in its yields) is drawn
    // once the drawing has ended, so the picture shows the latest marker and segments.
    bool drawingSplice_ = false;
    bool spliceRedrawAsked_ = false;
};
