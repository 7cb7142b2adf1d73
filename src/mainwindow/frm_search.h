#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qorvel {

class MRecordBase;
class Prompts;
struct CaseSearchCriteria;

// "查找命例": finds stored cases by sex, province, birth-year range, comment,
// category and name. It opens with the criteria the main window keeps and
// writes them at every search; the query runs on a worker with a read-only
// connection of its own while the buttons are disabled and a busy bar runs.
// Tag is 1 after a search that found cases (their ids in foundIds), else 0.
class TFrmSearch : public QDialog {
public:
    // query: the main window's criteria; db: the case database (null: none).
    TFrmSearch(qorvel::Prompts& prompts, qorvel::CaseSearchCriteria& query, qorvel::MRecordBase* db,
               QWidget* parent = nullptr);
    ~TFrmSearch() override;

    QGroupBox* RdoSex;  // 性别: 无, 男, 女
    QComboBox* CboProv;
    QLineEdit* LedtY1;  // 出生年从
    QLineEdit* LedtY2;  // 到
    QLineEdit* EdtComment;
    QComboBox* CboClass;
    QCheckBox* ChkClass;
    QLineEdit* EdtName;
    QCheckBox* ChkName;
    QPushButton* BtoAll;     // 清空
    QPushButton* BtnSearch;  // 查找
    QPushButton* BtoCancel;  // 关闭
    QProgressBar* Animate1;  // runs while the query does

    int Tag = 0;
    std::vector<int> foundIds;

    int SexItem() const;
    void SetSexItem(int item);
    bool Searching() const { return worker_.joinable(); }

    void FormShow();
    void BtoAllClick();
    void BtnSearchClick();
    void BtoCancelClick();

    // Tests: runs on the worker before the query, with the flag that asks it to stop.
    std::function<void(const std::atomic<bool>& stop)> queryHook;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Reads the controls into `criteria`; false (with the warning shown) on wrong years.
    bool CollectCriteria(qorvel::CaseSearchCriteria& criteria);
    void RunQuery(std::string dbPath, qorvel::CaseSearchCriteria criteria);
    void QueryFinished(bool ok, std::vector<int> ids, std::string error);
    void SetBusy(bool busy);
    void StopWorker();

    qorvel::Prompts& prompts_;
    qorvel::CaseSearchCriteria& query_;
    qorvel::MRecordBase* db_;
    QButtonGroup* sexGroup_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
};

// The dialog while it is open.
extern QPointer<TFrmSearch> FrmSearch;

}  // namespace qorvel
