#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QDialog>

#include "search/extended_search.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class QToolButton;

namespace qorvel {

class Clock;
class Prompts;
class SearchHitModel;
struct DesktopServices;

// "搜索八字": searches the stored cases, random birthdays or every two hours of
// a range of years for charts like the reference chart, in chosen relations
// with it or meeting chosen conditions. The request and the hits belong to
// the main window, so a reopened window shows them again. The candidates are
// judged on worker threads; the window hears of the progress and of the hits
// by queued calls.
class TFrmSearchExtend : public QDialog {
    Q_OBJECT
public:
    // Casts a hit in the main window: its birth block, the request's source,
    // the hit's category and case id.
    using CastHit = std::function<void(const TMlInfo&, uint8_t, const std::string&, int)>;
    struct Services {
        Prompts& prompts;
        DesktopServices& desktop;
        const Clock& clock;
        Random& random;
        std::string databasePath;          // the stored cases, read through connections of the workers
        std::function<int()> storedMaxId;  // the highest case id issued
        // Why the stored cases cannot be read now (the store waits for another
        // copy or program, or failed to open); empty when they can.
        std::function<std::string()> storeClosedReason;
        CastHit castHit;
    };

    TFrmSearchExtend(Services services, SearchRequest& request, std::vector<SearchHit>& results,
                     QWidget* parent = nullptr);
    ~TFrmSearchExtend() override;

    // Workers judging candidates: 0 for one per core.
    int threads = 0;
    // Least time between two progress updates.
    std::chrono::milliseconds progressInterval{15};
    // A search is running.
    bool Busy() const { return busy_; }

    // ---- controls ------------------------------------------------------------
    QGroupBox* GrbDataSource;
    QRadioButton* RdoData1;
    QRadioButton* RdoData2;
    QRadioButton* RdoData3;
    QLineEdit* LedtStartYear;
    QComboBox* CboYearRange;
    QToolButton* BtnHelp;
    QProgressBar* ProgBar;
    QTableView* LstView;
    QLabel* StxtTotal;
    QLabel* StxtObj;
    QPushButton* BitBtn1;
    QComboBox* CboMinSimilar;
    QPushButton* BtnSimilar;
    std::vector<QCheckBox*> ChkRelevance;
    QPushButton* BtnRelevance;
    QButtonGroup* RdoSex;
    std::vector<QCheckBox*> ChkWxEmpty;
    QButtonGroup* RdoRiGanWx;
    QCheckBox* ChkWuXingFull;
    QButtonGroup* RdoMaxWx;
    QButtonGroup* RdoMinWx;
    std::array<QComboBox*, 10> CboTian{};  // by stem number (0 = 癸)
    std::array<QComboBox*, 12> CboDi{};    // by branch number (0 = 亥)
    std::vector<QCheckBox*> ChkZhiExt;
    std::vector<QCheckBox*> ChkShenSha;
    QCheckBox* ChkUseSimilar;
    QCheckBox* ChkUseRelevance;
    std::array<QComboBox*, 4> CboZhu{};
    QPushButton* BtnNormal;
    QScrollArea* ConditionsScroll;  // the condition boxes, scrolled up and down on a low screen
    QMenu* pMenuLst;
    QAction* pMenu_PaiVorn;
    QAction* N3;
    QAction* N4;

    // ---- handlers --------------------------------------------------------------
    void RdoDataClick(QRadioButton* clicked);
    void BtnSimilarClick();
    void BtnRelevanceClick();
    void BtnNormalClick();
    void BitBtn1Click();
    void N3Click();
    void N4Click();
    void pMenu_PaiVornClick();
    void LstViewDblClick() { pMenu_PaiVornClick(); }
    void BtnHelpClick();

    // The help text, lines joined by CR LF.
    static QString HelpText();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void FitListColumns();
    void FitConditionsWidth();
    void FormShow();
    void ShowConditions(const SearchRequest& r);
    void ReadConditions();
    bool ReadSourceSettings();
    bool RefuseWhileBusy();
    // The stored cases are the source and the store is closed: says why.
    bool RefuseWhileStoreClosed();
    void RunSource(SearchKind kind, QPushButton* button);
    void SearchFinished(std::vector<SearchHit> hits);
    void FillList();
    const SearchHit* SelectedHit() const;

    Services services_;
    SearchRequest& request_;
    std::vector<SearchHit>& results_;
    SearchHitModel* hitModel_ = nullptr;  // the list's rows, owned by the list
    MVornSearchExtend engine_;
    MYiDateEx calendar_;
    bool busy_ = false;
    bool shown_ = false;
    QPushButton* runningButton_ = nullptr;
    std::thread worker_;
    std::atomic<bool> stop_{false};
};

// Set by the command that opens the window while it is open.
extern TFrmSearchExtend* FrmSearchExtend;

}  // namespace qorvel
