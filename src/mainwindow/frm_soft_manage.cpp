/*
 * The software-catalogue dialog over MSoftManage: it lists the local catalogue, fetches a fresh
 * one from the configured HTTPS server, downloads the checked entries one after another, and opens
 * or runs a downloaded file once its hash is accepted. Every network step goes through the single
 * current SoftTransfer made by NewTransfer, whose finished signal leads to CatalogueArrived or
 * DownloadEnded. SetBusy brackets each refresh or download run, disabling the controls and
 * emitting idle at the end. Closing or destroying the dialog empties the download queue and aborts
 * the running transfer.
 */
#include "mainwindow/frm_soft_manage.h"

#include <filesystem>
#include <system_error>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mainwindow/ui_font.h"
#include "platform/executable_check.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

constexpr const char* kSection = "soft";
constexpr const char* kCaption = "提示";
constexpr const char* kOffline = "请先连接网络！";
constexpr const char* kNoServer = "没有设置软件目录服务器地址！";
constexpr const char* kServerPrompt = "请输入软件目录服务器的https地址：";
constexpr const char* kServerNotHttps = "软件目录服务器地址必须以https://开头！";
constexpr const char* kNotPc =
    "不是电脑版，不能打开安装！现在打开软件所在文件夹，可以自行传到安卓系统的手机/平板上安装！";
constexpr const char* kFileMissing = "找不到文件，无法打开安装，请重新下载更新！";
constexpr const char* kFileBroken = "软件文件损坏，无法打开安装，请重新下载更新！";
constexpr const char* kFolderFailed = "无法打开文件所在目录，请重试!";
constexpr const char* kSelfSaved = "新版本已保存到打开的文件夹中，请退出本软件后再安装。";
constexpr const char* kOwnEntry = "Vorn";

// The SHA-256 of a file in lower-case hex; empty when it cannot be read.
std::string FileSha256(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex().toStdString();
}

// Column indexes in the order of the header labels set in the constructor.
enum Column { kColName, kColVersion, kColFile, kColTime, kColState };

// A state outside the four cases gets a null icon.
QIcon StateIcon(const QStyle* style, CatalogueState state) {
    switch (state) {
        case CatalogueState::Newest: return style->standardIcon(QStyle::SP_DialogApplyButton);
        case CatalogueState::Present: return style->standardIcon(QStyle::SP_FileIcon);
        case CatalogueState::Upgrade: return style->standardIcon(QStyle::SP_BrowserReload);
        case CatalogueState::Download: return style->standardIcon(QStyle::SP_ArrowDown);
    }
    return {};
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Case-insensitive, so "vorn" or "VORN" both match kOwnEntry.
bool SameLatinCase(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Rows are added in ViewRows order; other methods pass a top-level row index straight to EntryAt,
// so row i is taken to be entry i.
void FillCatalogueView(QTreeWidget* view, const MSoftManage& soft) {
    view->clear();
    for (const CatalogueRow& row : soft.ViewRows()) {
        auto* item = new QTreeWidgetItem(view);
        item->setText(kColName, Q(row.name));
        item->setText(kColVersion, Q(row.verName));
        item->setText(kColFile, Q(row.file));
        item->setText(kColTime, Q(row.fileTime));
        item->setText(kColState, Q(row.state));
        item->setIcon(kColName, StateIcon(view->style(), row.image));
        // The state is also kept as an int in the user role of the name column.
        item->setData(kColName, Qt::UserRole, int(row.image));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kColName, Qt::Unchecked);
    }
}

TFrmSoftManage::TFrmSoftManage(Prompts& prompts, DesktopServices& desktop, ConnectionState& connection,
                               IniFile* settings, const SoftTransferOptions& options, QWidget* parent)
    : QDialog(parent),
      prompts_(prompts),
      desktop_(desktop),
      settings_(settings),
      options_(options),
      soft_(ProgramFolder()),
      network_(new QNetworkAccessManager(this)) {
    soft_.SetConnectionState(&connection);
    // A userAgent key in [soft] replaces the one passed in options; without the key the passed
    // value stays.
    if (settings_) options_.userAgent = settings_->ReadString(kSection, "userAgent", options_.userAgent);
    setObjectName("FrmSoftManage");
    setWindowTitle(QStringLiteral("Qorvel周易软件"));
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPixelSize(14);
    setFont(formFont);
    resize(762, 620);

    LstView = new QTreeWidget;
    LstView->setObjectName("LstView");
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPixelSize(16);
    LstView->setFont(listFont);
    LstView->setRootIsDecorated(false);
    LstView->setUniformRowHeights(true);
    LstView->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstView->setAlternatingRowColors(true);
    LstView->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                       "border-bottom: 1px solid #d0d0d0; }"));
    LstView->setHeaderLabels({QStringLiteral("软件名称"), QStringLiteral("版本号"), QStringLiteral("文件名"),
                              QStringLiteral("文件时间"), QStringLiteral("状态")});
    const int widths[] = {150, 100, 160, 170, 120};
    for (int c = 0; c < 5; ++c) LstView->setColumnWidth(c, widths[c]);
    // The double-click handler works on the current item rather than on the clicked one passed by
    // the signal.
    connect(LstView, &QTreeWidget::itemDoubleClicked, this, [this] { LstViewDblClick(); });

    BtnView = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("查看新版"));
    BtnView->setObjectName("BtnView");
    connect(BtnView, &QPushButton::clicked, this, [this] { BtnViewClick(); });
    ChkAll = new QCheckBox(QStringLiteral("全选 "));
    ChkAll->setObjectName("ChkAll");
    connect(ChkAll, &QCheckBox::clicked, this, [this] { ChkAllClick(); });
    BtnDown = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("下载/更新"));
    BtnDown->setObjectName("BtnDown");
    connect(BtnDown, &QPushButton::clicked, this, [this] { BtnDownClick(); });
    BtoDir = new QToolButton;
    BtoDir->setObjectName("BtoDir");
    BtoDir->setText(QStringLiteral("..."));
    BtoDir->setToolTip(QStringLiteral("文件夹"));
    connect(BtoDir, &QToolButton::clicked, this, [this] { BtoDirClick(); });
    CboGood = new QComboBox;
    CboGood->setObjectName("CboGood");
    CboGood->addItem(QStringLiteral("主站优先下载"));
    // Only one item exists, so index 1 is never selected and BtnDownClick always starts at slot 0.
    CboGood->setCurrentIndex(0);
    CboGood->setToolTip(QStringLiteral("下载优先使用的网址"));
    ProgBar = new QProgressBar;
    ProgBar->setObjectName("ProgBar");
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);

    auto* bar = new QHBoxLayout;
    bar->addWidget(BtnView);
    bar->addWidget(ChkAll);
    bar->addWidget(CboGood);
    bar->addWidget(BtnDown);
    bar->addWidget(BtoDir);
    bar->addWidget(ProgBar, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(LstView, 1);
    box->addLayout(bar);
}

TFrmSoftManage::~TFrmSoftManage() { AbortTransfer(); }

void TFrmSoftManage::SetMode(int mode) {
    soft_.SetMode(mode);
    // Mode 0 is shown as the PC edition and any other as the Android one; LstViewDblClick treats
    // only mode 1 as Android.
    if (soft_.GetMode() == 0) {
        setWindowTitle(QStringLiteral("Qorvel周易软件（电脑版）"));
        LstView->setToolTip(QStringLiteral("双击运行"));
    } else {
        setWindowTitle(QStringLiteral("Qorvel周易软件（安卓版）"));
        LstView->setToolTip(QString());
    }
}

void TFrmSoftManage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list is loaded on the first show only; later shows keep what is displayed.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// Emptying the queue before closing makes a transfer that ends during close start no further
// download.
void TFrmSoftManage::done(int result) {
    AbortTransfer();
    QDialog::done(result);
}

void TFrmSoftManage::FormShow() {
    if (!soft_.IsOnline()) prompts_.Message(kOffline, kCaption, Prompts::Icon::Information);
    // The snapshot is taken here only and then updated per entry in DownloadEnded; FinishRefresh
    // reloads the catalogue without retaking it.
    soft_.SnapshotCatalogue();
    FillCatalogueView(LstView, soft_);
    ShowRefused();
    if (gUiFont) gUiFont->ApplyFormFont(this);
}

void TFrmSoftManage::ShowRefused() {
    if (soft_.RefusedEntries().empty()) return;
    std::string names;
    // Names are joined with 、, e.g. two refused entries A and B give "A、B".
    for (const std::string& s : soft_.RefusedEntries()) names += (names.empty() ? "" : "、") + s;
    prompts_.Message("软件目录中以下条目的文件名或校验值无效，已忽略：" + names, kCaption, Prompts::Icon::Warning);
}

bool TFrmSoftManage::ServerAddress(std::string* server) {
    if (!soft_.IsOnline()) {
        prompts_.Message(kOffline, kCaption, Prompts::Icon::Information);
        return false;
    }
    // A stored address is used as it is, untrimmed; a stored non-https value is refused without
    // asking for another.
    std::string value = settings_ ? settings_->ReadString(kSection, "server") : std::string();
    if (!value.empty()) {
        if (!IsHttpsAddress(value)) {
            prompts_.Message(std::string(kServerNotHttps) + "\n" + value, kCaption, Prompts::Icon::Warning);
            return false;
        }
        *server = value;
        return true;
    }
    prompts_.Message(kNoServer, kCaption, Prompts::Icon::Information);
    std::string typed = "https://";
    if (!prompts_.Input("软件目录服务器", kServerPrompt, typed)) return false;
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '/')) typed.pop_back();
    while (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
    if (!IsHttpsAddress(typed)) {
        prompts_.Message(kServerNotHttps, kCaption, Prompts::Icon::Warning);
        return false;
    }
    if (settings_ && !settings_->WriteString(kSection, "server", typed)) {
        prompts_.Message(settings_->lastError(), "错误", Prompts::Icon::Error);
        return false;
    }
    *server = typed;
    return true;
}

// idle is emitted every time the dialog leaves the busy state, including when a refresh failed to
// start.
void TFrmSoftManage::SetBusy(bool busy) {
    busy_ = busy;
    BtnView->setEnabled(!busy);
    BtnDown->setEnabled(!busy);
    ChkAll->setEnabled(!busy);
    CboGood->setEnabled(!busy);
    if (!busy) emit idle();
}

SoftTransfer* TFrmSoftManage::NewTransfer() {
    // deleteLater rather than delete, so an older transfer that is still unwinding from one of its
    // own signals is not freed under it.
    if (transfer_) transfer_->deleteLater();
    transfer_ = new SoftTransfer(*network_, options_, this);
    connect(transfer_, &SoftTransfer::progress, this, &TFrmSoftManage::OnProgress);
    return transfer_;
}

void TFrmSoftManage::AbortTransfer() {
    queue_.clear();
    // With the queue empty, DownloadEnded returns at once for whatever transfer ends next.
    if (transfer_) transfer_->Abort();
}

// A known total scales to 0..1000, e.g. 512 of 2048 bytes gives 250; an unknown total sets range
// 0..0, which QProgressBar shows as a busy indicator.
void TFrmSoftManage::OnProgress(qint64 received, qint64 total) {
    if (total > 0) {
        ProgBar->setRange(0, 1000);
        ProgBar->setValue(int(received * 1000 / total));
    } else {
        ProgBar->setRange(0, 0);
    }
    emit progressed(received, total);
}

void TFrmSoftManage::BtnViewClick() {
    if (busy_) return;
    std::string server;
    if (!ServerAddress(&server)) return;
    SetBusy(true);
    SoftTransfer* t = NewTransfer();
    connect(t, &SoftTransfer::finished, this, &TFrmSoftManage::CatalogueArrived);
    std::string error;
    // The catalogue is fetched into memory, with no local path or hash, capped at catalogueCap. If
    // it cannot start, FinishRefresh still reloads the local catalogue and clears the busy state.
    if (!t->Start(soft_.RemoteCatalogueUrl(server), {}, options_.catalogueCap, {}, &error)) {
        prompts_.Message(error, kCaption, Prompts::Icon::Warning);
        FinishRefresh();
    }
}

void TFrmSoftManage::CatalogueArrived(bool ok, const QString& error) {
    if (!ok) {
        prompts_.Notice(error.toStdString());
    } else {
        // Only one transfer runs at a time, so transfer_ is the one that just finished.
        const std::string bytes = transfer_->Body().toStdString();
        std::string why;
        if (!CheckCatalogueText(bytes, &why)) {
            prompts_.Message(why, kCaption, Prompts::Icon::Warning);
        } else {
            QDir().mkpath(Q(soft_.CatalogueFolder()));
            // QSaveFile replaces the catalogue only on commit, so a failed or short write leaves
            // the old file in place.
            QSaveFile file(Q(soft_.CatalogueIniPath()));
            if (!file.open(QIODevice::WriteOnly) || file.write(transfer_->Body()) != transfer_->Body().size() ||
                !file.commit())
                prompts_.Message("无法保存软件目录：" + file.errorString().toStdString(), "错误", Prompts::Icon::Error);
        }
    }
    // Reached on every outcome, so an error still reloads the list and re-enables the controls.
    FinishRefresh();
}

void TFrmSoftManage::FinishRefresh() {
    soft_.LoadCatalogue();
    FillCatalogueView(LstView, soft_);
    ShowRefused();
    SetBusy(false);
}

void TFrmSoftManage::ChkAllClick() {
    const Qt::CheckState state = ChkAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < LstView->topLevelItemCount(); ++i) LstView->topLevelItem(i)->setCheckState(kColName, state);
}

void TFrmSoftManage::BtnDownClick() {
    if (busy_) return;
    std::deque<int> rows;
    for (int i = 0; i < LstView->topLevelItemCount(); ++i)
        if (LstView->topLevelItem(i)->checkState(kColName) == Qt::Checked) rows.push_back(i);
    if (rows.empty()) return;
    std::string server;
    if (!ServerAddress(&server)) return;
    SetBusy(true);
    queue_ = std::move(rows);
    slot_ = CboGood->currentIndex() == 1 ? 1 : 0;
    attempts_ = 0;
    count_ = 0;
    NextDownloadAttempt();
}

// Works on the front row until a transfer starts or the queue is empty. Each pass counts an
// attempt, even when the address is empty: with url0 empty and url1 set, attempt 1 flips to slot 1
// and attempt 2 starts url1; if that fails, DownloadEnded flips the slot and the next pass drops
// the row at two attempts. The slot carries over to the next row. A successful Start returns and
// waits for DownloadEnded; a failed Start warns and flips the slot.
void TFrmSoftManage::NextDownloadAttempt() {
    while (!queue_.empty()) {
        const CatalogueEntry* e = soft_.EntryAt(queue_.front());
        if (!e || attempts_ >= 2) {
            queue_.pop_front();
            attempts_ = 0;
            continue;
        }
        ++attempts_;
        const std::string& address = slot_ == 0 ? e->url0 : e->url1;
        if (address.empty()) {
            slot_ = (slot_ + 1) % 2;
            continue;
        }
        SoftTransfer* t = NewTransfer();
        connect(t, &SoftTransfer::finished, this, &TFrmSoftManage::DownloadEnded);
        std::string error;
        if (t->Start(address, e->localPath, options_.downloadCap, e->sha256, &error)) {
            ProgBar->setRange(0, 100);
            ProgBar->setValue(0);
            return;
        }
        prompts_.Message(error, kCaption, Prompts::Icon::Warning);
        slot_ = (slot_ + 1) % 2;
    }
    // The count is announced only when at least one file was saved; the run ends here only once
    // the queue is empty.
    if (count_ > 0) prompts_.Notice("成功下载更新：" + std::to_string(count_) + "个软件！");
    SetBusy(false);
}

void TFrmSoftManage::DownloadEnded(bool ok, const QString& error) {
    // An empty queue means the run was aborted, so the result is ignored.
    if (queue_.empty()) return;
    const int row = queue_.front();
    const CatalogueEntry* e = soft_.EntryAt(row);
    // On success the row's cells are updated in place instead of refilling the whole list, and the
    // next row starts with zero attempts.
    if (ok && e) {
        ++count_;
        soft_.UpdateSnapshotEntry(*e);
        if (QTreeWidgetItem* item = LstView->topLevelItem(row)) {
            item->setText(kColFile, Q(e->file));
            item->setText(kColTime, Q(FileTimeText(e->localPath)));
            item->setText(kColState, QString::fromUtf8(CatalogueStateText(CatalogueState::Newest)));
            item->setIcon(kColName, StateIcon(style(), CatalogueState::Newest));
            item->setData(kColName, Qt::UserRole, int(CatalogueState::Newest));
        }
        ProgBar->setRange(0, 100);
        ProgBar->setValue(100);
        queue_.pop_front();
        attempts_ = 0;
    } else {
        prompts_.Notice(error.toStdString());
        // On failure the same row stays at the front, and the next attempt uses the other address
        // until its two attempts are spent.
        slot_ = (slot_ + 1) % 2;
    }
    // Let the window paint and the finished transfer unwind before the next one.
    QTimer::singleShot(0, this, [this] { NextDownloadAttempt(); });
}

void TFrmSoftManage::LstViewDblClick() {
    // The Android edition cannot be run here, so its folder is opened instead.
    if (soft_.GetMode() == 1) {
        prompts_.Message(kNotPc, kCaption, Prompts::Icon::Information);
        BtoDirClick();
        return;
    }
    QTreeWidgetItem* item = LstView->currentItem();
    if (!item) return;
    // An index with no entry (for example a stale row) gives null and nothing happens.
    const CatalogueEntry* e = soft_.EntryAt(LstView->indexOfTopLevelItem(item));
    if (!e) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(e->localPath, ec)) {
        prompts_.Message(kFileMissing, kCaption, Prompts::Icon::Warning);
        return;
    }
    // The dialog's own program is never launched from here; only its folder is opened.
    if (SameLatinCase(e->name, kOwnEntry)) {
        // This program does not replace itself while it runs: the new version
        // waits in its folder for the user to install it after quitting.
        if (!desktop_.launcher || !desktop_.launcher->OpenDocument(soft_.CatalogueFolder())) {
            prompts_.Message(kFolderFailed, kCaption, Prompts::Icon::Warning);
            return;
        }
        prompts_.Message(kSelfSaved, kCaption, Prompts::Icon::Information);
        return;
    }
    // Downloaded code is never run, nor offered to run, unverified.
    std::string refused;
    // The hash is taken from the file as it is now, not as it was at download time.
    if (!MayRunDownloadedFile(*e, FileSha256(e->localPath), &refused)) {
        prompts_.Message(refused, kCaption, Prompts::Icon::Warning);
        return;
    }
    if (!prompts_.Ask("要运行下载的程序“" + e->file + "”吗？", "运行程序", Prompts::Icon::Question, true)) return;
    bool started = false;
    if (desktop_.launcher) {
        // Executables get their permissions replaced with owner rwx and read/execute for group and
        // others (0755) and start in the catalogue folder; if setting permissions fails, nothing
        // starts and kFileBroken is shown. Other files open with their default application.
        if (IsExecutableFile(e->localPath)) {
            using std::filesystem::perms;
            std::filesystem::permissions(
                e->localPath,
                perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
                std::filesystem::perm_options::replace, ec);
            started = !ec && desktop_.launcher->StartProgram(e->localPath, {}, soft_.CatalogueFolder());
        } else {
            started = desktop_.launcher->OpenDocument(e->localPath);
        }
    }
    if (!started) prompts_.Message(kFileBroken, kCaption, Prompts::Icon::Warning);
}

void TFrmSoftManage::BtoDirClick() {
    // The folder is created first so it can be opened before anything was downloaded.
    QDir().mkpath(Q(soft_.CatalogueFolder()));
    if (!desktop_.launcher || !desktop_.launcher->OpenDocument(soft_.CatalogueFolder()))
        prompts_.Message(kFolderFailed, kCaption, Prompts::Icon::Warning);
}

}  // namespace qorvel
