// The report list's reports about the chart cast last: 小儿关煞, 四柱五行量化
// and 其他四柱量化, each in a report window of its own.
#include <array>
#include <string_view>

#include <QTimer>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_date_duan.h"
#include "mainwindow/frm_main.h"

namespace qorvel {

namespace {

struct ChartReport {
    int item;
    std::string_view caption;
    void (CVornEx::*report)(std::string&);
};

constexpr std::array<ChartReport, 3> kChartReports{{
    {3, "小儿关煞", &CVornEx::ChildBarriersReport},
    {4, "四柱五行量化", &CVornEx::ElementScoreReport},
    {5, "其他四柱量化", &CVornEx::ElementBalanceReport},
}};

}  // namespace

bool TFrmMain::ShowChartReport(int item, const std::function<void(TFrmDateDuan&)>& whileOpen) {
    if (!gVornEx) return false;
    for (const ChartReport& r : kChartReports) {
        if (r.item != item) continue;
        std::string text;
        (gVornEx->*r.report)(text);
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
