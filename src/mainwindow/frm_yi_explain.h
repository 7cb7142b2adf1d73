#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace qorvel {

class IniFile;
class Prompts;

// 周易知识查询: the glossary of dat/explain.ini. The terms found are listed
// at the left (whole keys), the chosen item's explanation at the right; Enter
// in 周易名词 searches. Modal; its command makes and frees it.
class TFrmYiExplain : public QDialog {
    Q_OBJECT
public:
    explicit TFrmYiExplain(Prompts& prompts, QWidget* parent = nullptr);
    ~TFrmYiExplain() override;

    QListWidget* LstKey;
    QLineEdit* EdtKey;
    QPlainTextEdit* MeoShow;
    std::vector<int32_t> items;  // the item numbers found

    // The keys of `items` into the list, the first chosen; nothing when none is held.
    void FillGlossaryList();
    // The chosen item's explanation into the memo.
    void LstKeyClick();
    // Enter searches the trimmed text of EdtKey; other keys do nothing.
    void EdtKeyKeyDown(int key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    Prompts& prompts_;
    std::unique_ptr<IniFile> ini_;
    bool shown_ = false;
};

// The glossary window while it is open.
extern TFrmYiExplain* FrmYiExplain;

}  // namespace qorvel
