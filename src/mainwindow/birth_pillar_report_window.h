#pragma once
// The other-methods box's reports read from the birth's pillars and lunar
// date: 年月日时断命 (item 0), 六十甲子性格断 (item 2) and 一柱论命 (item 6).
#include <string>

class QWidget;

namespace qorvel {

class CVornEx;

// The caption of report item n (0, 2 or 6); empty for any other item.
std::string BirthPillarReportCaption(int item);

// Fills the report of item n from the engine and shows it in a new report
// window (TFrmDateDuan) over owner, modally, then frees it. False, showing
// nothing, for an item that is not one of these reports.
bool ShowBirthPillarReport(const CVornEx& engine, int item, QWidget* owner);

}  // namespace qorvel
