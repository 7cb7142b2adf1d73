// What a hostile script costs the main window: a long error message, a large
// output and a long input prompt, each run through the real run command of a
// shown main window with the program's own message and input boxes. Each run
// reports the main program's peak memory above what it held before the run
// (the runner is a process of its own and is not counted), the memory it
// still holds afterwards, the time from the click until the window answers
// again (the box shown and answered, the pane filled), the time until the
// pane has laid out its text in the background (settled_s; the window then
// rests), the time the pane takes to go to the end of its text (to_end_s, which
// lays out all of it), and the longest time the event loop did not turn in all
// that time.
// Runs offscreen; one iteration each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "main_window_bench_main.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/qt_prompts.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "scripting/script_runner.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// A status field of /proc/self/status in kB (VmRSS, VmHWM).
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// Sets the peak resident size back to the current one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The program's boxes; the question asked when the window closes is answered Yes.
class BenchPrompts final : public qorvel::QtPrompts {
public:
    bool Ask(const std::string&, const std::string&, Icon, bool) override { return true; }
};

// A shown main window on a fresh copy of the data template, with the
// program's own boxes and a chart cast; one script named 脚本 in the list.
struct ScriptWindow {
    ScriptWindow() {
        home = std::filesystem::temp_directory_path() / "qorvel-bench-scripts";
        std::filesystem::remove_all(home);
        std::filesystem::copy(std::string(QORVEL_RESOURCES) + "/program", home,
                              std::filesystem::copy_options::recursive);
        ::setenv("QORVEL_HOME", (home.string() + "/").c_str(), 1);
        qorvel::ResetProgramFolder();
        qorvel::IniFile((home / "dat/tips.ini").string()).WriteBool("set", "hide", true);
        std::ofstream(home / "script/script.ini", std::ios::binary)
            << qorvel::Utf8ToGbk("[head]\r\ncount=1\r\ndcount=0\r\n[t1]\r\nname=脚本\r\nindex=1\r\ndel=0\r\n");
        qorvel::SetScriptRunnerPath(QORVEL_SCRIPT_RUNNER);
        services = std::make_unique<qorvel::MainServices>();
        form = std::make_unique<qorvel::TFrmMain>(prompts, &clock);
        prompts.setParent(form.get());
        form->resize(1366, 708);
        form->show();
        QApplication::processEvents();
        form->PanInput->EdtYear->setText("1984");
        form->PanInput->CboM->setCurrentIndex(7);
        form->PanInput->CboD->setCurrentIndex(20);
        form->PanInput->CboH->setCurrentIndex(6);
        form->PanInput->RdoGong->setChecked(true);
        form->PanInput->BtnPai->click();
        form->ListScript->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // The user looks at the page of the scripts while they run.
        form->PageControl->setCurrentWidget(form->TabScript);
        QApplication::processEvents();
    }
    ~ScriptWindow() {
        form->close();
        form.reset();
        services.reset();
        std::filesystem::remove_all(home);
    }
    void WriteScript(const std::string& utf8Source) {
        std::ofstream(home / "script/脚本.lua", std::ios::binary) << qorvel::Utf8ToGbk(utf8Source);
    }

    std::filesystem::path home;
    BenchPrompts prompts;
    qorvel::FixedClock clock{qorvel::ClockTime{2024, 3, 9, 14, 25, 0}};
    std::unique_ptr<qorvel::MainServices> services;
    std::unique_ptr<qorvel::TFrmMain> form;
};

// Ends the program when one run takes longer than QORVEL_BENCH_LIMIT seconds
// (default 600): the window has then frozen past any useful measure.
class FreezeLimit {
public:
    FreezeLimit()
        : thread_([this] {
              const char* env = std::getenv("QORVEL_BENCH_LIMIT");
              const auto limit = std::chrono::seconds(env ? std::atoi(env) : 600);
              std::unique_lock lock(mutex_);
              if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "the window did not answer within %lld s (peak %ld MB, now %ld MB)\n",
                               static_cast<long long>(limit.count()), StatusKb("VmHWM") / 1024,
                               StatusKb("VmRSS") / 1024);
                  std::_Exit(3);
              }
          }) {}
    ~FreezeLimit() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

// With QORVEL_BENCH_SHOTS set to a folder, a picture of the screen (under a
// real display) at the moment the box is up and once the run is over.
void Shoot(const std::string& name) {
    const char* folder = std::getenv("QORVEL_BENCH_SHOTS");
    if (!folder) return;
    // Time for the display to draw what the window shows.
    const SteadyClock::time_point until = SteadyClock::now() + std::chrono::milliseconds(700);
    while (SteadyClock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// The box a run shows: a message box is modal, a script's input box leaves the window free.
QDialog* ShownBox() {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) return box;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QInputDialog*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Clicks 开始解释 once and measures the run; a box the run shows is answered
// (rejected) as soon as the event loop turns with it on the screen.
void MeasureRun(benchmark::State& state, ScriptWindow& w, const std::string& name) {
    const long rssBefore = StatusKb("VmRSS");
    ResetPeak();
    SteadyClock::time_point last = SteadyClock::now();
    SteadyClock::duration longestFreeze{};
    double boxSeconds = 0;
    int boxWidth = 0, boxHeight = 0;
    const SteadyClock::time_point begin = SteadyClock::now();
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const SteadyClock::time_point now = SteadyClock::now();
        longestFreeze = std::max(longestFreeze, now - last);
        last = now;
        if (QDialog* box = ShownBox(); box && box->isVisible()) {
            boxSeconds = std::chrono::duration<double>(now - begin).count();
            boxWidth = box->width();
            boxHeight = box->height();
            Shoot(name + "-box");
            box->reject();
        }
    });
    probe.start();
    SteadyClock::time_point end;
    double endSeconds = 0;
    {
        FreezeLimit limit;
        w.form->ToolButton1->click();
        QApplication::processEvents();
        end = SteadyClock::now();
        // The pane lays out what it does not show while the window is idle:
        // the run has settled once the document's size has not changed for a second.
        SteadyClock::time_point still = SteadyClock::now();
        const QMetaObject::Connection grows = QObject::connect(w.form->RedtParser->document()->documentLayout(),
                                                               &QAbstractTextDocumentLayout::documentSizeChanged,
                                                               [&still] { still = SteadyClock::now(); });
        while (SteadyClock::now() - still < std::chrono::seconds(1))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QObject::disconnect(grows);
        // Then the user goes to the end of the pane, which lays out all of it.
        const SteadyClock::time_point toEnd = SteadyClock::now();
        w.form->RedtParser->moveCursor(QTextCursor::End);
        QApplication::processEvents();
        endSeconds = std::chrono::duration<double>(SteadyClock::now() - toEnd).count();
    }
    const SteadyClock::time_point settled =
        SteadyClock::now() - std::chrono::seconds(1) -
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(endSeconds));
    longestFreeze = std::max(longestFreeze, SteadyClock::now() - last);
    probe.stop();
    Shoot(name + "-window");
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    state.counters["answer_s"] = std::chrono::duration<double>(end - begin).count();
    state.counters["settled_s"] = std::chrono::duration<double>(settled - begin).count();
    state.counters["to_end_s"] = endSeconds;
    state.counters["freeze_s"] = std::chrono::duration<double>(longestFreeze).count();
    state.counters["peak_MB"] = (StatusKb("VmHWM") - rssBefore) / 1024.0;
    state.counters["held_MB"] = (StatusKb("VmRSS") - rssBefore) / 1024.0;
    state.counters["pane_MB"] = w.form->RedtParser->document()->characterCount() * 2.0 / (1 << 20);
    if (boxSeconds > 0) {
        state.counters["box_s"] = boxSeconds;
        state.counters["box_w"] = boxWidth;
        state.counters["box_h"] = boxHeight;
    }
}

// error(string.rep("错", n)): the box with the failure text.
void BM_LongErrorMessage(benchmark::State& state) {
    ScriptWindow w;
    w.WriteScript("error(string.rep('错', " + std::to_string(state.range(0)) + "))");
    for (auto _ : state) MeasureRun(state, w, "long-error-" + std::to_string(state.range(0)));
}
BENCHMARK(BM_LongErrorMessage)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// n lines of 500 characters (about n MB of GBK text) into the script pane.
void BM_LargeOutput(benchmark::State& state) {
    ScriptWindow w;
    w.WriteScript("local line = string.rep('輸', 500) for i = 1, " + std::to_string(state.range(0) * 1000) +
                  " do 输出(line) end");
    for (auto _ : state) MeasureRun(state, w, "large-output-" + std::to_string(state.range(0)));
}
BENCHMARK(BM_LargeOutput)->Arg(20)->Arg(200)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// n one-byte lines of output: every line is a paragraph of the pane.
void BM_ManyShortLines(benchmark::State& state) {
    ScriptWindow w;
    w.WriteScript("for i = 1, " + std::to_string(state.range(0)) + " do 输出('x') end");
    for (auto _ : state) MeasureRun(state, w, "short-lines-" + std::to_string(state.range(0)));
}
BENCHMARK(BM_ManyShortLines)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Lines of 20 characters until both caps are reached at about the same time (4 MB, 100,000 lines).
void BM_BothCaps(benchmark::State& state) {
    ScriptWindow w;
    w.WriteScript("local line = string.rep('輸', 20) for i = 1, 200000 do 输出(line) end");
    for (auto _ : state) MeasureRun(state, w, "both-caps");
}
BENCHMARK(BM_BothCaps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// error(string.rep("错\n", n)): a failure text of n lines.
void BM_ManyLineError(benchmark::State& state) {
    ScriptWindow w;
    w.WriteScript("error(string.rep('错\\n', " + std::to_string(state.range(0)) + "))");
    for (auto _ : state) MeasureRun(state, w, "line-error-" + std::to_string(state.range(0)));
}
BENCHMARK(BM_ManyLineError)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// 输入(string.rep("长", n)): the input box with its prompt.
void BM_LongInputPrompt(benchmark::State& state) {
    ScriptWindow w;
    w.WriteScript("输入(string.rep('长', " + std::to_string(state.range(0)) + "))");
    for (auto _ : state) MeasureRun(state, w, "long-prompt-" + std::to_string(state.range(0)));
}
BENCHMARK(BM_LongInputPrompt)->Arg(1000000)->Arg(9000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The pane after 99,990 one-byte lines and a line of 3 MB (shown split),
// selected whole and copied: the clipboard gets the lines as written. The
// time is the copy's; select_all_s is the selection's, which lays out the
// whole text if the edit has not yet done so while idle.
void BM_CopyLongLine(benchmark::State& state) {
    ScriptWindow w;
    w.WriteScript("for i = 1, 99990 do 输出('x') end 输出(string.rep('y', 3 * 1024 * 1024))");
    w.form->ToolButton1->click();
    for (auto _ : state) {
        const SteadyClock::time_point start = SteadyClock::now();
        w.form->RedtParser->selectAll();
        const SteadyClock::time_point selected = SteadyClock::now();
        w.form->RedtParser->copy();
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - selected).count());
        state.counters["select_all_s"] = std::chrono::duration<double>(selected - start).count();
    }
    state.counters["chars"] = static_cast<double>(QApplication::clipboard()->text().size());
}
BENCHMARK(BM_CopyLongLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return qorvel::RunWindowBenchmarks(argc, argv); }
