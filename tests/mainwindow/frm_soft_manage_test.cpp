// The software catalogue window against a loopback HTTPS server: refreshing
// the catalogue, downloading with the mirror, refusing what a server must not
// send, starting a downloaded program and opening its folder.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "frm_main_fixture.h"
#include "https_test_server.h"
#include "mainwindow/frm_soft_manage.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {
namespace {

// One catalogue section as the helpers write it. url1 and sha256 default to empty, so most rows
// give only a name, a version, a file and a main address. An empty sha256 leaves its key out of
// the section altogether.
struct Entry {
    std::string name;
    int verCode;
    std::string file;
    std::string url0;
    std::string url1 = {};
    std::string sha256 = {};
};

// A catalogue as the server and the local file hold it (GBK).
std::string CatalogueText(const std::vector<Entry>& entries) {
    std::string text;
    // Sections are numbered from 1 in entry order, so the first entry is [soft1]. The path test
    // relies on this when it looks for "soft1、soft2" in the refusal.
    int n = 0;
    for (const Entry& e : entries) {
        // verName is derived from verCode: verCode 3 gives "3.0", which the refresh test reads
        // back from column 1. url1 is written even when empty, and every line ends in CRLF.
        text += "[soft" + std::to_string(++n) + "]\r\nname=" + e.name + "\r\nverCode=" + std::to_string(e.verCode) +
                "\r\nverName=" + std::to_string(e.verCode) + ".0\r\nfile=" + e.file + "\r\nurl0=" + e.url0 +
                "\r\nurl1=" + e.url1 + "\r\n";
        // Without a checksum there is no sha256 key at all. The double-click test treats that row
        // as one that cannot be verified.
        if (!e.sha256.empty()) text += "sha256=" + e.sha256 + "\r\n";
    }
    // The whole UTF-8 text is converted only at the end, so the served catalogue and the local
    // soft.ini built from the same entries carry identical bytes.
    return Utf8ToGbk(text);
}

std::string Sha256Of(const QByteArray& bytes) {
    // toHex gives 64 lowercase hex digits. The "checksum differs" case uses 64 zeros, so it has
    // the same length and still does not match.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::string ReadAll(const std::string& path) {
    // If the file cannot be opened, the copy yields nothing and the result is an empty string
    // rather than an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // The error_code overload makes a missing folder give an empty set instead of throwing. Only
    // bare names are kept, subfolders included, which is why the soft folder lists "pc" and "and".
    for (const auto& f : std::filesystem::directory_iterator(folder, ec)) names.insert(f.path().filename().string());
    return names;
}

class SoftWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::string error;
        // A failed ASSERT in SetUp returns at once, so no window is started against a server that
        // is not running.
        ASSERT_TRUE(server.Start(certs.path(), &error)) << error;
        start();
        // The window reads its online state from this fixture object, and the offline test flips
        // it.
        form->softConnection = &connection;
        // The test server's CA is trusted only through the transfer settings. The 5 s timeout is
        // lowered to 700 ms where a silent server is tested.
        form->softTransfer.extraCaFiles = {server.CaFile()};
        form->softTransfer.timeoutMs = 5000;
    }

    // The paths are concatenated directly, with a trailing slash. Folder paths compared later,
    // such as home.path()+"soft/and", carry none.
    std::string Pc() const { return home.path() + "soft/pc/"; }
    std::string And() const { return home.path() + "soft/and/"; }
    // An ASSERT inside a void helper only leaves the helper; the calling test goes on.
    void SetServer(const std::string& base) { ASSERT_TRUE(gMainIni->WriteString("soft", "server", base)); }
    void WriteLocal(const std::string& folder, const std::vector<Entry>& entries) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any window reads it. Binary mode keeps the CRLFs unchanged.
        std::ofstream(folder + "soft.ini", std::ios::binary) << CatalogueText(entries);
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void Serve(const std::string& path, const QByteArray& body) {
        // The route is reset first, so a status, location or generated size from an earlier use
        // does not carry into the plain body.
        server.routes[path] = {};
        server.routes[path].body = body;
    }

    void Open(int mode, const std::function<void(TFrmSoftManage&)>& body) {
        bool ran = false;
        // Every check lives inside the callback, so a window that never opened would pass
        // silently. The flag catches that, and the check after the call requires the callback to
        // have run before ShowSoftCatalogue returns.
        form->ShowSoftCatalogue(mode, [&](TFrmSoftManage& w) {
            ran = true;
            body(w);
        });
        EXPECT_TRUE(ran);
    }
    // Waits until the window's refresh or downloads have ended.
    static void WaitIdle(TFrmSoftManage& w) {
        QEventLoop loop;
        // The connection is made before IsBusy is read. If nothing was started, no loop runs, so a
        // refused action returns immediately.
        QObject::connect(&w, &TFrmSoftManage::idle, &loop, &QEventLoop::quit);
        // The 60 s ceiling ends a hung transfer, and the ASSERT below then reports it. The timer
        // is tied to the loop, so it is dropped along with the loop.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (w.IsBusy()) loop.exec();
        ASSERT_FALSE(w.IsBusy()) << "transfer did not end";
    }
    static void Refresh(TFrmSoftManage& w) {
        w.BtnView->click();
        WaitIdle(w);
    }
    static void Download(TFrmSoftManage& w, std::initializer_list<int> rows) {
        // Rows are top-level indices in catalogue order. Checking them only marks them; nothing is
        // fetched until the button is pressed.
        for (int r : rows) w.LstView->topLevelItem(r)->setCheckState(0, Qt::Checked);
        w.BtnDown->click();
        WaitIdle(w);
    }
    // Column 4 holds the state text. The tests also read column 0 (name), 1 (verName) and 2 (file
    // name).
    static std::string State(TFrmSoftManage& w, int row) { return w.LstView->topLevelItem(row)->text(4).toStdString(); }
    std::vector<std::string> Texts() const {
        // Prompt texts are collected in call order, so a whole sequence of messages and input
        // boxes can be compared at once.
        std::vector<std::string> texts;
        for (const auto& c : prompts.calls) texts.push_back(c.text);
        return texts;
    }

    // Members are built in declaration order and destroyed in reverse, so the server goes down
    // before its certificate folder is removed.
    TempDir certs;
    HttpsTestServer server;
    // The fixture starts online; only the first test turns it off.
    FixedConnectionState connection{true};
};

TEST_F(SoftWindowTest, OfflineOrWithoutServerNothingIsRequestedUntilAnHttpsServerIsGiven) {
    // Offline: said at opening and again on refresh, and nothing is asked for.
    connection.online = false;
    Open(0, [&](TFrmSoftManage& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Qorvel周易软件（电脑版）");
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, "请先连接网络！");
        w.BtnView->click();
        EXPECT_EQ(prompts.LastText(), "请先连接网络！");
    });
    EXPECT_TRUE(server.requests.empty());

    // Online without a server: the new message and an input box; an http
    // address is refused and not stored, an https one is stored and used.
    connection.online = true;
    prompts.clear();
    Serve("/DownPcB/soft.txt", QByteArray::fromStdString(CatalogueText({{"排盘助手", 3, "a.bin", "https://x/"}})));
    Open(0, [&](TFrmSoftManage& w) {
        EXPECT_TRUE(prompts.calls.empty());
        // The queued input answers the address box that the next click opens.
        prompts.inputs.push_back(std::string("http://127.0.0.1:1"));
        w.BtnView->click();
        EXPECT_EQ(Texts(),
                  (std::vector<std::string>{"没有设置软件目录服务器地址！", "请输入软件目录服务器的https地址：",
                                            "软件目录服务器地址必须以https://开头！"}));
        EXPECT_FALSE(w.IsBusy());
        EXPECT_EQ(gMainIni->ReadString("soft", "server"), "");
        prompts.clear();
        // Spaces around the address and a trailing slash are given here. The stored value equals
        // server.Base(), and the single request path shows no doubled slash.
        prompts.inputs.push_back(std::string("  " + server.Base() + "/ "));
        Refresh(w);
        EXPECT_EQ(Texts(),
                  (std::vector<std::string>{"没有设置软件目录服务器地址！", "请输入软件目录服务器的https地址："}));
        ASSERT_EQ(w.LstView->topLevelItemCount(), 1);
        EXPECT_EQ(w.LstView->topLevelItem(0)->text(0).toStdString(), "排盘助手");
    });
    // Only one request was made in the whole test: neither the offline phase nor the refused http
    // address reached the server.
    EXPECT_EQ(server.requests, (std::vector<std::string>{"/DownPcB/soft.txt"}));
    // This reads the settings file from disk, so the address was written out and not only held in
    // memory.
    EXPECT_EQ(IniFile(SettingsPath()).ReadString("soft", "server"), server.Base());
    EXPECT_NE(server.requestHeads[0].indexOf("Accept: text/html, */*"), -1);
    EXPECT_NE(server.requestHeads[0].indexOf("User-Agent: Mozilla/3.0 (compatible; Indy Library)"), -1);
}

TEST_F(SoftWindowTest, RefreshMarksRaisedVersionsForUpgradeAndKeepsFilesAndOldCatalogueOnBadAnswers) {
    SetServer(server.Base());
    WriteLocal(Pc(), {{"排盘助手", 2, "a.bin", "https://x/a"}, {"零版", 0, "z.bin", "https://x/z"}});
    WriteFile(Pc() + "a.bin", "old a");
    WriteFile(Pc() + "z.bin", "old z");
    const std::string local = ReadAll(Pc() + "soft.ini");

    // What the server answers, one refresh each: bad answers leave the local
    // catalogue as it was and say why.
    struct Bad {
        const char* what;
        HttpsTestServer::Route route;
    };
    HttpsTestServer::Route broken;
    broken.body = "<html>not a catalogue</html>";
    HttpsTestServer::Route missing;
    missing.status = 404;
    HttpsTestServer::Route huge;
    // 2 << 20 is 2 MiB of generated body. It is served once with a declared length and once
    // without, so the refusal cannot rest on the header alone.
    huge.generated = 2 << 20;
    HttpsTestServer::Route hugeUndeclared = huge;
    hugeUndeclared.declareLength = false;
    HttpsTestServer::Route toHttp;
    toHttp.status = 302;
    // A redirect from the https server to a plain http address.
    toHttp.location = "http://127.0.0.1:1/DownPcB/soft.txt";
    const Bad bad[] = {{"broken", broken},
                       {"404", missing},
                       {"over the cap", huge},
                       {"over the cap, no length", hugeUndeclared},
                       {"redirect to http", toHttp}};
    Open(0, [&](TFrmSoftManage& w) {
        for (const Bad& b : bad) {
            server.routes["/DownPcB/soft.txt"] = b.route;
            prompts.clear();
            Refresh(w);
            // Each bad answer gives exactly one message, leaves soft.ini byte for byte as it was,
            // and keeps row 0 at 正常.
            EXPECT_EQ(prompts.calls.size(), 1u) << b.what;
            EXPECT_EQ(ReadAll(Pc() + "soft.ini"), local) << b.what;
            EXPECT_EQ(State(w, 0), "正常") << b.what;
        }
        EXPECT_EQ(FilesIn(Pc()), (std::set<std::string>{"soft.ini", "a.bin", "z.bin"}));

        // The server raises 排盘助手 and 零版 and lists a program new to this window.
        Serve("/DownPcB/soft.txt", QByteArray::fromStdString(CatalogueText({{"排盘助手", 3, "a.bin", "https://x/a"},
                                                                            {"零版", 5, "z.bin", "https://x/z"},
                                                                            {"新软件", 9, "a.bin", "https://x/n"}})));
        prompts.clear();
        Refresh(w);
        EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
        ASSERT_EQ(w.LstView->topLevelItemCount(), 3);
        // 排盘助手 goes from 2 to 3 and has a local file, so it needs an upgrade. 零版 goes from 0 to 5
        // and the new row appears, and both still show 正常.
        EXPECT_EQ(State(w, 0), "需要升级");
        EXPECT_EQ(State(w, 1), "正常");
        EXPECT_EQ(State(w, 2), "正常");
        EXPECT_EQ(w.LstView->topLevelItem(0)->text(1).toStdString(), "3.0");
    });
    // Refreshing never touches the program files and leaves no extra file behind.
    EXPECT_EQ(ReadAll(Pc() + "a.bin"), "old a");
    EXPECT_EQ(ReadAll(Pc() + "z.bin"), "old z");
    EXPECT_EQ(FilesIn(Pc()), (std::set<std::string>{"soft.ini", "a.bin", "z.bin"}));
}

TEST_F(SoftWindowTest, DownloadsFallBackToTheMirrorAndTryItFirstForTheFollowingRows) {
    SetServer(server.Base());
    const std::string m = server.Base();
    // Row 三 has no main address, so only its mirror can be used.
    WriteLocal(Pc(), {{"一", 1, "one.bin", m + "/main/one", m + "/mirror/one"},
                      {"二", 1, "two.bin", m + "/main/two", m + "/mirror/two"},
                      {"三", 1, "three.bin", "", m + "/mirror/three"},
                      {"四", 1, "four.bin", m + "/main/four", m + "/mirror/four"}});
    // /main/one and /mirror/four have no route, so those attempts fail.
    for (const char* f : {"one", "two", "three"}) Serve(std::string("/mirror/") + f, QByteArray("body ") + f);
    // four: the mirror fails, its main works.
    Serve("/main/four", "body four");
    // two.bin exists beforehand, and the download replaces it.
    WriteFile(Pc() + "two.bin", "old two");
    Open(0, [&](TFrmSoftManage& w) {
        // Nothing checked: no request and no summary.
        w.BtnDown->click();
        EXPECT_FALSE(w.IsBusy());
        EXPECT_TRUE(prompts.calls.empty());

        Download(w, {0, 1, 2, 3});
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(State(w, row), "最新版") << row;
            EXPECT_EQ(w.LstView->topLevelItem(row)->data(0, Qt::UserRole).toInt(), 0);
        }
        EXPECT_EQ(w.LstView->topLevelItem(2)->text(2).toStdString(), "three.bin");
        // The summary counts every row that succeeded: all four here.
        EXPECT_EQ(prompts.LastText(), "成功下载更新：4个软件！");
        EXPECT_TRUE(w.BtnDown->isEnabled());
    });
    // Traced: one fails at main and works at the mirror. From then on, two and three go to the
    // mirror first. four fails at the mirror and then works at main.
    EXPECT_EQ(server.requests, (std::vector<std::string>{"/main/one", "/mirror/one", "/mirror/two", "/mirror/three",
                                                         "/mirror/four", "/main/four"}));
    EXPECT_EQ(ReadAll(Pc() + "two.bin"), "body two");
    EXPECT_EQ(ReadAll(Pc() + "three.bin"), "body three");
    EXPECT_EQ(ReadAll(Pc() + "four.bin"), "body four");

    // All failing: one message per failed attempt and no summary.
    prompts.clear();
    server.requests.clear();
    Open(0, [&](TFrmSoftManage& w) {
        // Clearing the routes makes every address fail, so row 0 is tried at main and at the
        // mirror, two requests in all.
        server.routes.clear();
        Download(w, {0});
        EXPECT_EQ(prompts.calls.size(), 2u);
        EXPECT_EQ(State(w, 0), "正常");
    });
    EXPECT_EQ(server.requests.size(), 2u);
    // The failed attempts leave the file from the earlier download untouched.
    EXPECT_EQ(ReadAll(Pc() + "one.bin"), "body one");
}

TEST_F(SoftWindowTest, UnsafeDownloadsAreRefusedAndTheOldFileStays) {
    SetServer(server.Base());
    const QByteArray good = "new program";
    const std::string b = server.Base();
    HttpsTestServer::Route toHttp;
    toHttp.status = 301;
    toHttp.location = "http://127.0.0.1:1/x";
    HttpsTestServer::Route big;
    big.generated = 4096;
    HttpsTestServer::Route bigUndeclared = big;
    bigUndeclared.declareLength = false;
    HttpsTestServer::Route silent;
    silent.hang = true;
    HttpsTestServer::Route loop;
    loop.status = 302;
    // This route redirects to itself forever.
    loop.location = QByteArray::fromStdString(b + "/loop");
    server.routes["/to-http"] = toHttp;
    server.routes["/big"] = big;
    server.routes["/big-undeclared"] = bigUndeclared;
    server.routes["/silent"] = silent;
    server.routes["/loop"] = loop;
    Serve("/good", good);
    // A 1000-byte cap makes the 4096-byte routes too big, and the 700 ms timeout ends the silent
    // route quickly.
    form->softTransfer.downloadCap = 1000;
    form->softTransfer.timeoutMs = 700;
    struct Case {
        const char* what;
        std::string url;
        std::string sha256;
    };
    const Case cases[] = {
        {"http address", "http://127.0.0.1:1/good", ""},
        {"ftp address", "ftp://127.0.0.1/good", ""},
        {"redirect to http", b + "/to-http", ""},
        {"endless redirects", b + "/loop", ""},
        {"over the cap", b + "/big", ""},
        {"over the cap, no length", b + "/big-undeclared", ""},
        {"no answer", b + "/silent", ""},
        {"checksum differs", b + "/good", std::string(64, '0')},
    };
    for (const Case& c : cases) {
        // Each case starts from one row at version 2 and a fresh old file. The old file must
        // survive the refusal.
        WriteLocal(Pc(), {{"程序", 2, "p.bin", c.url, "", c.sha256}});
        WriteFile(Pc() + "p.bin", "old program");
        prompts.clear();
        Open(0, [&](TFrmSoftManage& w) {
            Download(w, {0});
            EXPECT_EQ(State(w, 0), "正常") << c.what;
        });
        EXPECT_EQ(prompts.calls.size(), 1u) << c.what;
        // The message is Chinese; Qt's English text only follows in brackets.
        if (!prompts.calls.empty() && c.url.rfind(b, 0) == 0) {
            // Without a full-width bracket, find gives npos and substr keeps the whole text.
            std::string said = prompts.calls[0].text.substr(0, prompts.calls[0].text.find("（"));
            // Every occurrence of "https" is erased, so an address quoted in the message does not
            // count as English.
            for (size_t at; (at = said.find("https")) != std::string::npos;) said.erase(at, 5);
            EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                    [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }),
                      0)
                << c.what << ": " << prompts.calls[0].text;
        }
        EXPECT_EQ(ReadAll(Pc() + "p.bin"), "old program") << c.what;
        // No temporary or partial file remains next to the old one.
        EXPECT_EQ(FilesIn(Pc()), (std::set<std::string>{"soft.ini", "p.bin"})) << c.what;
    }
    // The first request and 5 redirects; the network layer may repeat a request
    // once when the server closes a connection, so the count is bounded only.
    const auto loops = std::count(server.requests.begin(), server.requests.end(), "/loop");
    EXPECT_GE(loops, 6);
    EXPECT_LE(loops, 12);

    // The right checksum keeps the file.
    WriteLocal(Pc(), {{"程序", 2, "p.bin", b + "/good", "", Sha256Of(good)}});
    prompts.clear();
    Open(0, [&](TFrmSoftManage& w) { Download(w, {0}); });
    EXPECT_EQ(prompts.LastText(), "成功下载更新：1个软件！");
    EXPECT_EQ(ReadAll(Pc() + "p.bin"), "new program");
}

TEST_F(SoftWindowTest, FileNamesThatLeaveTheCatalogueFolderAreRefused) {
    SetServer(server.Base());
    Serve("/x", "payload");
    const std::string url = server.Url("/x");
    // Sections soft1 and soft2 lead out of the folder and are dropped when the catalogue loads;
    // only 好的 is listed.
    WriteLocal(Pc(), {{"上级", 1, "../x", url}, {"绝对", 1, "/etc/x", url}, {"好的", 1, "x", url}});
    Open(0, [&](TFrmSoftManage& w) {
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_NE(prompts.calls[0].text.find("soft1、soft2"), std::string::npos) << prompts.calls[0].text;
        ASSERT_EQ(w.LstView->topLevelItemCount(), 1);
        // ChkAll checks every listed row, which here is just the one safe name.
        w.ChkAll->click();
        w.BtnDown->click();
        WaitIdle(w);
    });
    // Nothing was created in the soft folder above pc.
    EXPECT_EQ(FilesIn(home.path() + "soft"), (std::set<std::string>{"pc", "and"}));
    EXPECT_EQ(FilesIn(Pc()), (std::set<std::string>{"soft.ini", "x"}));
    // The one request is for the safe row; the refused rows never reached the server.
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(SoftWindowTest, ClosingTheWindowAbortsTheDownloadAndLeavesNoTemporaryFile) {
    SetServer(server.Base());
    // 200 MiB cannot finish before the loop below stops, so the window is still busy when it
    // closes.
    server.routes["/large"].generated = 200LL << 20;
    WriteLocal(Pc(), {{"大", 1, "large.bin", server.Url("/large")}});
    WriteFile(Pc() + "large.bin", "old");
    Open(0, [&](TFrmSoftManage& w) {
        w.ChkAll->click();
        w.BtnDown->click();
        QEventLoop loop;
        QObject::connect(&w, &TFrmSoftManage::progressed, &loop, [&](qint64 received, qint64) {
            // The loop stops once more than 1 MiB (1,048,576 bytes) has arrived.
            if (received > (1 << 20)) loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(w.IsBusy());
        // While a download runs, both buttons stay disabled, so no second transfer can start.
        EXPECT_FALSE(w.BtnDown->isEnabled());
        EXPECT_FALSE(w.BtnView->isEnabled());
    });
    // Pending events are run so the aborted transfer can finish its cleanup before the folder is
    // listed.
    QApplication::processEvents();
    EXPECT_EQ(FilesIn(Pc()), (std::set<std::string>{"soft.ini", "large.bin"}));
    EXPECT_EQ(ReadAll(Pc() + "large.bin"), "old");
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
}

TEST_F(SoftWindowTest, ALargeDownloadIsStreamedWithProgress) {
    SetServer(server.Base());
    // 50 MiB is 52,428,800 bytes, streamed with a declared length.
    const qint64 size = 50LL << 20;
    server.routes["/fifty"].generated = size;
    WriteLocal(Pc(), {{"五十", 1, "fifty.bin", server.Url("/fifty")}});
    int updates = 0;
    qint64 held = -1;
    Open(0, [&](TFrmSoftManage& w) {
        QObject::connect(&w, &TFrmSoftManage::progressed, [&](qint64, qint64 total) {
            ++updates;
            // Every progress report carries the declared total.
            EXPECT_EQ(total, size);
        });
        Download(w, {0});
        EXPECT_EQ(w.ProgBar->value(), w.ProgBar->maximum());
        ASSERT_NE(w.LastTransfer(), nullptr);
        held = w.LastTransfer()->PeakHeld();
        // The body was written to the file as it arrived, so nothing of it is kept in the
        // transfer.
        EXPECT_TRUE(w.LastTransfer()->Body().isEmpty());
    });
    EXPECT_EQ(prompts.LastText(), "成功下载更新：1个软件！");
    EXPECT_EQ(std::filesystem::file_size(Pc() + "fifty.bin"), std::uintmax_t(size));
    EXPECT_GE(updates, 10);
    // What the download itself held at once, not the process's memory, which
    // a sanitizer's quarantine inflates: one chunk of the 1 MB read buffer,
    // never the body.
    EXPECT_GT(held, 0);
    // 2 << 20 is 2 MiB, twice the 1 MB buffer.
    EXPECT_LE(held, 2LL << 20) << "the body should not be held in memory";
}

TEST_F(SoftWindowTest, DoubleClickAsksBeforeStartingAndMakesOnlyThatProgramExecutable) {
    // Rows 0 and 1 have matching checksums. gone.bin is never written.
    WriteLocal(Pc(), {{"脚本", 1, "tool.sh", "https://x/t", "", Sha256Of("#!/bin/sh\nexit 0\n")},
                      {"文档", 1, "guide.pdf", "https://x/g", "", Sha256Of("%PDF-1.4\n")},
                      {"缺失", 1, "gone.bin", "https://x/m"}});
    WriteFile(Pc() + "tool.sh", "#!/bin/sh\nexit 0\n");
    WriteFile(Pc() + "guide.pdf", "%PDF-1.4\n");
    // Both files start at 0644, so any execute bit seen later was added by the window.
    std::filesystem::permissions(Pc() + "tool.sh", std::filesystem::perms(0644));
    std::filesystem::permissions(Pc() + "guide.pdf", std::filesystem::perms(0644));
    auto click = [](TFrmSoftManage& w, int row) {
        w.LstView->setCurrentItem(w.LstView->topLevelItem(row));
        // The slot is called directly on the current row, as a double-click would reach it.
        w.LstViewDblClick();
    };
    Open(0, [&](TFrmSoftManage& w) {
        click(w, 0);  // answered No
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, "要运行下载的程序“tool.sh”吗？");
        EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::Ask);
        EXPECT_TRUE(desktop.launcher.started.empty());

        // Two Yes answers are queued before the next two double-clicks.
        prompts.answers = {true, true};
        click(w, 0);
        click(w, 1);
        ASSERT_EQ(desktop.launcher.started.size(), 1u);
        EXPECT_EQ(desktop.launcher.started[0].program, Pc() + "tool.sh");
        EXPECT_EQ(desktop.launcher.opened, (std::vector<std::string>{Pc() + "guide.pdf"}));
        // Only the program that was started gains the execute bits; the document opened by the
        // desktop keeps 0644.
        EXPECT_EQ(std::filesystem::status(Pc() + "tool.sh").permissions(), std::filesystem::perms(0755));
        EXPECT_EQ(std::filesystem::status(Pc() + "guide.pdf").permissions(), std::filesystem::perms(0644));

        prompts.clear();
        // With the file absent, a message is shown and nothing is started or opened.
        click(w, 2);
        EXPECT_EQ(prompts.LastText(), "找不到文件，无法打开安装，请重新下载更新！");
        // When the launcher cannot start the program, the message says the file is damaged.
        desktop.launcher.canStart = false;
        prompts.answers = {true};
        click(w, 0);
        EXPECT_EQ(prompts.LastText(), "软件文件损坏，无法打开安装，请重新下载更新！");
        desktop.launcher.canOpen = false;
        // When the folder cannot be opened, the folder button reports that too.
        w.BtoDir->click();
        EXPECT_EQ(prompts.LastText(), "无法打开文件所在目录，请重试!");
    });
}

// A file whose entry gives no checksum, or whose bytes no longer match it, is
// neither run nor offered to run.
TEST_F(SoftWindowTest, DoubleClickRefusesAFileThatCannotBeVerified) {
    // The first row has no sha256 key. The second gives one that does not match the bytes written
    // below.
    WriteLocal(Pc(), {{"无校验", 1, "plain.sh", "https://x/p"},
                      {"被改动", 1, "changed.sh", "https://x/c", "", Sha256Of("#!/bin/sh\nexit 0\n")}});
    WriteFile(Pc() + "plain.sh", "#!/bin/sh\nexit 0\n");
    WriteFile(Pc() + "changed.sh", "#!/bin/sh\nrm -rf ~\n");
    Open(0, [&](TFrmSoftManage& w) {
        // Yes answers are ready, yet each click raises exactly one prompt: a message, not a
        // question, and nothing is started or opened.
        prompts.answers = {true, true};
        w.LstView->setCurrentItem(w.LstView->topLevelItem(0));
        w.LstViewDblClick();
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::Message);
        EXPECT_EQ(prompts.calls[0].text.rfind("软件目录没有给出这个文件的校验码（sha256）", 0), 0u)
            << prompts.calls[0].text;
        w.LstView->setCurrentItem(w.LstView->topLevelItem(1));
        w.LstViewDblClick();
        ASSERT_EQ(prompts.calls.size(), 2u);
        EXPECT_EQ(prompts.calls[1].text.rfind("下载的文件与软件目录给出的校验码不符", 0), 0u) << prompts.calls[1].text;
    });
    EXPECT_TRUE(desktop.launcher.started.empty());
    EXPECT_TRUE(desktop.launcher.opened.empty());
}

TEST_F(SoftWindowTest, AndroidRowsAndTheProgramsOwnEntryOnlyOpenTheFolder) {
    // The same name in both catalogues is two files.
    WriteLocal(And(), {{"手机版", 1, "same.bin", "https://x/a"}});
    WriteLocal(Pc(), {{"vorn", 1, "same.bin", "https://x/p"}});
    WriteFile(And() + "same.bin", "android");
    WriteFile(Pc() + "same.bin", "#!/bin/sh\n");
    // Mode 1 opens the Android catalogue.
    Open(1, [&](TFrmSoftManage& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Qorvel周易软件（安卓版）");
        w.LstView->setCurrentItem(w.LstView->topLevelItem(0));
        w.LstViewDblClick();
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text,
                  "不是电脑版，不能打开安装！现在打开软件所在文件夹，可以自行传到安卓系统的手机/平板上安装！");
    });
    // Only the Android folder was opened, and the file itself was not.
    EXPECT_EQ(desktop.launcher.opened, (std::vector<std::string>{home.path() + "soft/and"}));

    prompts.clear();
    desktop.launcher.opened.clear();
    // In the desktop catalogue, the row named vorn only opens its folder with a notice.
    Open(0, [&](TFrmSoftManage& w) {
        w.LstView->setCurrentItem(w.LstView->topLevelItem(0));
        w.LstViewDblClick();
        EXPECT_EQ(prompts.LastText(), "新版本已保存到打开的文件夹中，请退出本软件后再安装。");
        EXPECT_EQ(prompts.calls.size(), 1u);
    });
    EXPECT_EQ(desktop.launcher.opened, (std::vector<std::string>{home.path() + "soft/pc"}));
    EXPECT_TRUE(desktop.launcher.started.empty());
    // The program was not ended and the main window stays visible.
    EXPECT_EQ(desktop.programEnd.ends, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SoftWindowTest, ScreenshotOfTheCatalogueWithEveryState) {
    SetServer(server.Base());
    const std::string b = server.Base();
    const std::vector<Entry> before = {{"八字排盘助手", 3, "helper.bin", b + "/helper"},
                                       {"万年历小工具", 2, "calendar.sh", b + "/calendar"},
                                       {"命理知识手册", 5, "handbook.pdf", b + "/handbook"},
                                       {"合婚参考", 1, "match.bin", b + "/match"}};
    WriteLocal(Pc(), before);
    // Rows 1 and 2 have local files; rows 0 and 3 have none.
    WriteFile(Pc() + "calendar.sh", "#!/bin/sh\n");
    WriteFile(Pc() + "handbook.pdf", "%PDF-1.4\n");
    std::vector<Entry> after = before;
    after[1].verCode = 4;
    // The server raises 万年历小工具 from 2 to 4, so after refreshing, that row, which has a file, needs
    // an upgrade.
    Serve("/DownPcB/soft.txt", QByteArray::fromStdString(CatalogueText(after)));
    Serve("/helper", "helper");
    Open(0, [&](TFrmSoftManage& w) {
        Refresh(w);
        Download(w, {0});
        ASSERT_EQ(w.LstView->topLevelItemCount(), 4);
        EXPECT_EQ(State(w, 0), "最新版");
        EXPECT_EQ(State(w, 1), "需要升级");
        EXPECT_EQ(State(w, 2), "正常");
        // Row 3 has neither a file nor a download, so it still needs one.
        EXPECT_EQ(State(w, 3), "需要下载");
        // Pending events are processed so the list is laid out and painted before the grab.
        QApplication::processEvents();
        EXPECT_TRUE(
            w.grab().toImage().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/soft_catalogue.png")));
    });
}

TEST_F(SoftWindowTest, TheOptionsMenuOpensBothCatalogues) {
    std::vector<std::string> titles;
    for (QAction* item : {form->Menu_PcSoft, form->Menu_AndSoft}) {
        // The menu action blocks in a modal window, so the timer is set before triggering. It
        // fires inside that modal loop, records the title and closes the window.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            titles.push_back(w->windowTitle().toStdString());
            w->close();
        });
        item->trigger();
    }
    // Menu_PcSoft opens the desktop catalogue and Menu_AndSoft the Android one, in that order.
    EXPECT_EQ(titles, (std::vector<std::string>{"Qorvel周易软件（电脑版）", "Qorvel周易软件（安卓版）"}));
}

}  // namespace
}  // namespace qorvel
