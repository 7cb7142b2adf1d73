// A paste into the remark box through the text-box guard: the window's wait
// for the largest paste the guard lets in (in short lines, and in lines as
// long as it allows), and for refusing a copy of 3 MB in one line. Runs
// offscreen; the box is shown at the size it has in the main window.
#include <benchmark/benchmark.h>

#include <string>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "main_window_bench_main.h"
#include "mainwindow/remark_edit.h"
#include "mainwindow/text_box_guard.h"
#include "windowmodels/prompts.h"

namespace {

// Counts the refusals and shows nothing.
class CountingPrompts final : public qorvel::Prompts {
public:
    void Notice(const std::string&) override {}
    void Message(const std::string&, const std::string&, Icon) override { ++messages; }
    bool Ask(const std::string&, const std::string&, Icon, bool) override { return true; }
    bool Input(const std::string&, const std::string&, std::string&) override { return false; }
    std::string OpenFile(const FileRequest&) override { return {}; }
    std::string SaveFile(const FileRequest&) override { return {}; }
    int messages = 0;
};

// Ctrl+V in the box, and the events it leaves until the box has laid out
// what it shows.
void PasteAndSettle(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(box, &release);
    QApplication::processEvents();
}

void PasteInto(benchmark::State& state, const QString& text, bool refused) {
    CountingPrompts prompts;
    qorvel::TextBoxGuard guard(prompts);
    qorvel::RemarkEdit box;
    box.resize(900, 160);
    box.show();
    QApplication::clipboard()->setText(text);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        box.setPlainText(QStringLiteral("我的评语"));
        box.moveCursor(QTextCursor::End);
        QApplication::processEvents();
        state.ResumeTiming();
        PasteAndSettle(&box);
    }
    if ((prompts.messages > 0) != refused) state.SkipWithError("the paste was not taken or refused as expected");
    state.counters["chars"] = static_cast<double>(text.size());
}

// 150,000 characters, the most a paste may bring, in lines of 30 CJK characters.
void BM_RemarkPasteMostInShortLines(benchmark::State& state) {
    QString text;
    while (text.size() + 31 <= qorvel::TextBoxGuard::kMostChars) text += QString(30, QChar(u'命')) + QLatin1Char('\n');
    PasteInto(state, text, false);
}
BENCHMARK(BM_RemarkPasteMostInShortLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// 150,000 characters in lines of 7,990 letters that break nowhere, the
// longest a line may be after the paste.
void BM_RemarkPasteMostInLongestLines(benchmark::State& state) {
    QString text;
    while (text.size() + 7991 <= qorvel::TextBoxGuard::kMostChars)
        text += QString(7990, QChar(u'y')) + QLatin1Char('\n');
    PasteInto(state, text, false);
}
BENCHMARK(BM_RemarkPasteMostInLongestLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// A copy of 3 MB in one line: refused.
void BM_RemarkPasteRefused3MB(benchmark::State& state) { PasteInto(state, QString(3 << 20, QChar(u'y')), true); }
BENCHMARK(BM_RemarkPasteRefused3MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return qorvel::RunWindowBenchmarks(argc, argv); }
