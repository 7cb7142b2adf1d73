#pragma once
// The catalogue of the maker's programs for one platform: refresh it from the
// catalogue server, download or update the checked programs and start a
// downloaded one. Transfers run asynchronously over HTTPS.
#include <deque>
#include <string>

#include <QDialog>

#include "mainwindow/desktop_services.h"
#include "mainwindow/soft_transfer.h"
#include "windowmodels/prompts.h"
#include "windowmodels/soft_manage.h"

class QCheckBox;
class QComboBox;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace qorvel {

class IniFile;

// Fills the list with the catalogue's rows (columns 软件名称, 版本号, 文件名,
// 文件时间, 状态; a check box and a state icon on each row).
void FillCatalogueView(QTreeWidget* view, const MSoftManage& soft);

class TFrmSoftManage final : public QDialog {
    Q_OBJECT
public:
    // `settings` is the main window's dat/bzinit.ini (section [soft]: server,
    // userAgent); null keeps the server empty.
    TFrmSoftManage(Prompts& prompts, DesktopServices& desktop, ConnectionState& connection, IniFile* settings,
                   const SoftTransferOptions& options, QWidget* parent = nullptr);
    ~TFrmSoftManage() override;

    void SetMode(int mode);
    MSoftManage& Soft() { return soft_; }
    // True while a refresh or a download runs.
    bool IsBusy() const { return busy_; }
    // The transfer of the last refresh or download; null before the first.
    const SoftTransfer* LastTransfer() const { return transfer_; }

    void FormShow();
    void BtnViewClick();
    void ChkAllClick();
    void BtnDownClick();
    void LstViewDblClick();
    void BtoDirClick();

    QTreeWidget* LstView;
    QPushButton* BtnView;
    QCheckBox* ChkAll;
    QPushButton* BtnDown;
    QToolButton* BtoDir;
    QComboBox* CboGood;
    QProgressBar* ProgBar;

signals:
    // A refresh or a download run has ended (buttons enabled again).
    void idle();
    // Bytes received of the running transfer.
    void progressed(qint64 received, qint64 total);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The catalogue server from the settings; when none is set, says so and
    // asks for one. False when there is none to use.
    bool ServerAddress(std::string* server);
    void SetBusy(bool busy);
    void CatalogueArrived(bool ok, const QString& error);
    // Reads the local catalogue again and shows it (the snapshot stays).
    void FinishRefresh();
    void NextDownloadAttempt();
    void DownloadEnded(bool ok, const QString& error);
    void ShowRefused();
    void OnProgress(qint64 received, qint64 total);
    void AbortTransfer();
    SoftTransfer* NewTransfer();

    Prompts& prompts_;
    DesktopServices& desktop_;
    IniFile* settings_;
    SoftTransferOptions options_;
    MSoftManage soft_;
    QNetworkAccessManager* network_;
    SoftTransfer* transfer_ = nullptr;
    bool busy_ = false;
    bool shown_ = false;
    // The download run: checked rows still to do, the address slot tried
    // first (0 main, 1 mirror), attempts made on the front row, files saved.
    std::deque<int> queue_;
    int slot_ = 0;
    int attempts_ = 0;
    int count_ = 0;
};

}  // namespace qorvel
