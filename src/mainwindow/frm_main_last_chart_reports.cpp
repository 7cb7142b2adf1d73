// The report list's reports about the chart cast last (items 0 to 6 of
// 更多信息), each in a report window of its own, shown modally and freed.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <QTimer>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_date_duan.h"
#include "mainwindow/frm_main.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// A report writes its text; false when the engine cannot make it (its
// ErrorText says why).
using ReportMaker = bool (*)(CVornEx&, std::string&);

template <void (CVornEx::*Report)(std::string&)>
bool Always(CVornEx& engine, std::string& text) {
    (engine.*Report)(text);
    return true;
}

template <void (CVornEx::*Report)(std::string&) const>
bool AlwaysConst(CVornEx& engine, std::string& text) {
    (engine.*Report)(text);
    return true;
}

bool BirthDateVerdict(CVornEx& engine, std::string& text) { return engine.BirthDateVerdictReport(text); }

struct ChartReport {
    int item;
    std::string_view caption;
    ReportMaker make;
};

constexpr std::array<ChartReport, 7> kChartReports{{
    {0, "年月日时断命", &BirthDateVerdict},
    {1, "两头钳断法", &Always<&CVornEx::TwoEndsPincersReport>},
    {2, "六十甲子性格断", &AlwaysConst<&CVornEx::JiaziCharacterReport>},
    {3, "小儿关煞", &Always<&CVornEx::ChildBarriersReport>},
    {4, "四柱五行量化", &Always<&CVornEx::ElementScoreReport>},
    {5, "其他四柱量化", &Always<&CVornEx::ElementBalanceReport>},
    {6, "一柱论命", &AlwaysConst<&CVornEx::OnePillarReading>},
}};

}  // namespace

bool TFrmMain::ShowChartReport(int item, const std::function<void(TFrmDateDuan&)>& whileOpen) {
    if (!gVornEx) return false;
    for (const ChartReport& r : kChartReports) {
        if (r.item != item) continue;
        std::string text;
        if (!r.make(*gVornEx, text)) {
            prompts_.Message(gVornEx->ErrorText, "错误", Prompts::Icon::Error);
            return true;
        }
        TFrmDateDuan window(this);
        window.setWindowTitle(QString::fromUtf8(r.caption.data(), static_cast<qsizetype>(r.caption.size())));
        window.SetText(QString::fromStdString(text));
        if (whileOpen)
            QTimer::singleShot(0, &window, [&window, &whileOpen] {
                whileOpen(window);
                window.reject();
            });
        FrmDateDuan = &window;
        window.exec();
        FrmDateDuan = nullptr;
        return true;
    }
    return false;
}

}  // namespace qorvel
