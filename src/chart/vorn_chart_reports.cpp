// The reports of the other-methods box about the chart cast last: the two
// element reports and the child barriers. The reports themselves are free
// functions of the judgement library; the engine hands them the pillars and
// the birth block's name and keeps the working values.
#include "chart/vorn_ex.h"
#include "judgement/child_barriers.h"
#include "judgement/element_reports.h"

namespace qorvel {

void CVornEx::ElementScoreReport(std::string& text) {
    text = judgement::ElementScoreReport(Results.Pillars, Input.Name, Results.ReportValues);
}

void CVornEx::ElementBalanceReport(std::string& text) {
    text = judgement::ElementBalanceReport(Results.Pillars, Input.Name, Results.ReportValues);
}

void CVornEx::ChildBarriersReport(std::string& text) { text = judgement::ChildBarriersReport(Results.Pillars); }

}  // namespace qorvel
