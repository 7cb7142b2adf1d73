// The main window: the extended search's button and the cast of a search hit.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_search_extend.h"
#include "mainwindow/input_panel.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/record_base.h"

namespace qorvel {

// Opens the extended search as a modal dialog. When a chart has been cast, the request carries
// that chart's birth and results as its reference, with a caption built from its pillars;
// otherwise the reference flag and caption are cleared, so no stale reference is kept.
void TFrmMain::BtnSearchVornClick() {
    if (RefuseWhileTreeBusy()) return;
    if (chartCast && gVornEx) {
        searchRequest.hasReference = 1;
        gVornEx->GetRecordBlocks(&searchRequest.refInfo, &searchRequest.refChart, nullptr, nullptr, nullptr);
        searchRequest.caption = SearchCaption(searchRequest.refInfo, searchRequest.refChart.Pillars);
    } else {
        searchRequest.hasReference = 0;
        searchRequest.caption.clear();
    }
    // The window's clock and random source are used when set, else the program defaults. The
    // record-base lambdas read gRecordBase at each call, so they see it open or closed as it is
    // then; the highest id is 0 when no base is open.
    TFrmSearchExtend::Services services{
        prompts_,
        desktop_,
        clock_ ? *clock_ : DefaultClock(),
        searchRandom ? *searchRandom : ProgramRandom(),
        gRecordBase ? gRecordBase->DbPath() : std::string(),
        [] { return gRecordBase && gRecordBase->IsOpen() ? gRecordBase->GetMaxId() : 0; },
        [] { return gRecordBase ? gRecordBase->WhyClosed() : std::string(); },
        [this](const TMlInfo& info, uint8_t source, const std::string& category, int caseId) {
            CastSearchHit(info, source, category, caseId);
        }};
    TFrmSearchExtend dialog(std::move(services), searchRequest, searchResults, this);
    dialog.threads = searchThreads;
    dialog.progressInterval = std::chrono::milliseconds(searchProgressIntervalMs);
    // FrmSearchExtend points at this stack dialog only while exec() runs, and is cleared before
    // the dialog is destroyed.
    FrmSearchExtend = &dialog;
    dialog.exec();
    FrmSearchExtend = nullptr;
}

// A stored hit, while the tree is idle, is shown and viewed in the tree. Any other hit, or one
// whose node is not found, is written into the input panel and cast from there.
void TFrmMain::CastSearchHit(const TMlInfo& info, uint8_t source, const std::string& /*category*/, int caseId) {
    TMlInfo birth = info;
    // The extra address places all start at -1.
    std::array<int32_t, TRecordData::kExtraPlaces> extra{-1, -1, -1, -1, -1};
    if (source == static_cast<uint8_t>(SearchSource::kStored) && !TreeBusy()) {
        // The tree shows the hit among the cases it showed, and the stored
        // case is viewed as by "查看命例".
        std::vector<int> shown;
        CollectShownCaseIds(shown);
        const QModelIndex node = MergeAndShowCases(std::move(shown), {caseId}, caseId);
        if (node.isValid()) {
            ViewCaseNode(node);
            return;
        }
    }
    // The input panel shows the birth block; the cast reads it from there.
    PanInput->ShowDate(birth.Date, birth.IsLeap != 0);
    (birth.IsLunar ? PanInput->RdoNong : PanInput->RdoGong)->setChecked(true);
    PanInput->ChkRun->setChecked(birth.IsLeap != 0);
    (birth.IsMale ? PanInput->RdoMan : PanInput->RdoWoman)->setChecked(true);
    PanInput->EdtName->setText(QString::fromStdString(birth.Name));
    PanInput->ShowPlace(birth.Province, birth.City);
    TMlInfo& current = currentCase.info;
    current.Province = birth.Province;
    // The city is the combo's index after ShowPlace has filled the list; with no selection (-1) it
    // becomes 0.
    current.City = static_cast<int16_t>(std::max(PanInput->CboCity->currentIndex(), 0));
    current.Place = birth.Place;
    current.Longitude = birth.Longitude;
    current.Latitude = birth.Latitude;
    currentCase.addrExtra = extra;
    // The cast reads the panel and the place fields of currentCase set above.
    BtnPaiClick();
}

}  // namespace qorvel
