// The clipboard chart record: 复制命理参数 and 粘贴命理参数.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "mainwindow/clipboard.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "platform/encoding.h"
#include "windowmodels/clipboard_record.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// An index of a list, or its first item when the index lies outside it.
int IndexInList(int index, const QComboBox* list) { return index >= 0 && index < list->count() ? index : 0; }

}  // namespace

bool TFrmMain::ParseClipboardDate(const std::string& text, ClipboardDate& date) {
    return qorvel::ParseClipboardDate(text, date);
}

void TFrmMain::N36Click() {
    if (!chartCast) {
        prompts_.Message("请先排一个正确的八字盘后才能复制八字参数！", "提示", Prompts::Icon::Information);
        return;
    }
    const std::string record = FormatClipboardRecord(ClipboardRecordOf(currentCase.info));
    // The record is read by programs that know only GBK text.
    if (std::string bad; !HasGbkForm(record, &bad)) {
        prompts_.Message("姓名中的“" + bad + "”无法用GBK表示，不能复制命理参数！", "提示", Prompts::Icon::Warning);
        return;
    }
    if (!desktop_.clipboard) return;
    desktop_.clipboard->SetText(record);
    prompts_.Notice("复制完成，可以从Qorvel软件里面粘贴，从而快速输入参数排盘！");
}

void TFrmMain::N37Click() {
    if (!desktop_.clipboard || !desktop_.clipboard->HasText()) return;
    ClipboardRecord r;
    if (!ParseClipboardRecord(desktop_.clipboard->Text(), r)) return;
    InputPanel& p = *PanInput;
    const ClipboardDate& d = r.date;
    p.EdtYear->setText(QString::number(d.year));
    p.UpYear->SetPosition(d.year < 0 ? d.year + 1 : d.year);
    p.CboM->setCurrentIndex(d.month - 1);
    p.CboD->setCurrentIndex(d.day - 1);
    p.CboH->setCurrentIndex(d.hour);
    p.CboMinute->setCurrentIndex(d.minute);
    (d.kind == 1 ? p.RdoGong : p.RdoNong)->setChecked(true);
    p.ChkRun->setChecked(d.kind == 3);
    p.EdtName->setText(QString::fromStdString(r.name));
    (r.male ? p.RdoMan : p.RdoWoman)->setChecked(true);
    // The province as code sets it: a record of "未知地" asks for no usual place.
    p.placeSetByProgram = 1;
    p.CboProv->setCurrentIndex(IndexInList(r.province, p.CboProv));
    p.CboProvClick();
    p.placeSetByProgram = 0;
    p.CboCity->setCurrentIndex(IndexInList(r.city, p.CboCity));
    p.CboCityClick();
    prompts_.Notice("成功粘贴命理参数！");
}

}  // namespace qorvel
