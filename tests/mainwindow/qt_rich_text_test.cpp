// The chart pane over a QTextEdit behaves as the in-memory pane the engine's
// golden tests use: the same writes give the same lines, runs and formats.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "mainwindow/qt_rich_text.h"
#include "platform/memory_rich_text.h"

namespace qorvel {

namespace {

// Runs one script of writes on both panes and compares what they hold.
void ExpectSame(const std::function<void(RichTextSink&)>& script) {
    QTextEdit edit;
    qorvel::QtRichText qt(&edit);
    qorvel::MemoryRichText memory;
    for (RichTextSink* s : {static_cast<RichTextSink*>(&qt), static_cast<RichTextSink*>(&memory)}) {
        s->SetDefaultAttributes(12, qorvel::clBlack, false);
        script(*s);
    }
    EXPECT_EQ(qorvel::DumpRichDocument(qt.Document()), qorvel::DumpRichDocument(memory.Document()));
    EXPECT_EQ(qt.LineCount(), memory.LineCount());
    EXPECT_EQ(qt.Text(), memory.Text());
    EXPECT_EQ(qt.SelStart(), memory.SelStart());
    EXPECT_EQ(qt.SelLength(), memory.SelLength());
}

}  // namespace

TEST(QtRichText, WritesMatchTheInMemoryPane) {
    SCOPED_TRACE("empty");
    ExpectSame([](RichTextSink&) {});
    SCOPED_TRACE("lines with line ends of every kind and a trailing break");
    ExpectSame([](RichTextSink& s) { s.AddLines("甲子\r\n乙丑\n丙寅\r丁卯\r\n"); });
    SCOPED_TRACE("formats per line and an empty line keeping its format");
    ExpectSame([](RichTextSink& s) {
        s.AddLines("乾造：庚午　辛巳");
        s.SetSelColor(qorvel::clRed);
        s.SetSelBold(true);
        s.AddLines("");
        s.SetSelSize(10.5);
        s.AddLines("大运 癸酉");
        CharFormat f = s.SelFormat();
        f.italic = true;
        f.underline = true;
        f.fontName = "Noto Serif CJK SC";
        s.SetSelFormat(f);
        s.AddLines("一行");
    });
    SCOPED_TRACE("replacing lines and clearing");
    ExpectSame([](RichTextSink& s) {
        s.AddLines("一\n二\n三");
        s.SetSelColor(qorvel::clBlue);
        s.ReplaceLine(1, "贰");
        s.ReplaceLine(7, "不在");
        s.SetSelStart(2);
        s.SetSelLength(100);
    });
    ExpectSame([](RichTextSink& s) {
        s.AddLines("旧的");
        s.Clear();
        s.AddLines("新的");
    });
}

// Writes composed off screen and handed over at once leave the edit as the
// same writes made one by one: the same blocks, formats, indents and caret,
// and later writes go on from there.
TEST(QtRichText, ComposedWritesLeaveTheEditAsDirectOnes) {
    const std::function<void(RichTextSink&)> scripts[] = {
        [](RichTextSink&) {},
        [](RichTextSink& s) { s.Clear(); },
        [](RichTextSink& s) {
            s.Clear();
            s.SetDefaultAttributes(11, qorvel::clBlack, false);
            s.AddLines("乾造：庚午　辛巳");
            s.SetFirstIndent(24);
            s.SetSelColor(qorvel::clRed);
            s.AddLines("一\r\n二\n");
            s.SetSelBold(true);
            s.ReplaceLine(1, "壹");
            s.SetFirstIndent(0);
            s.SetSelSize(10.5);
            s.AddLines(s.Line(0) + "（再写）");
            s.SetSelStart(3);
            s.SetSelLength(4);
        },
        [](RichTextSink& s) { s.AddLines("接在原有的文字之后"); },
        // Runs of lines in one format and indent, broken by a format, an
        // indent and an empty line, as a reading writes them.
        [](RichTextSink& s) {
            s.Clear();
            s.AddLines("甲\r\n乙\r\n丙");
            s.SetSelColor(qorvel::clBlue);
            s.AddLines("丁");
            s.SetSelColor(qorvel::clBlack);
            s.AddLines("戊\r\n\r\n己");
            s.SetFirstIndent(12);
            s.AddLines("庚\r\n辛");
        },
    };
    for (size_t i = 0; i < std::size(scripts); ++i) {
        SCOPED_TRACE(i);
        QTextEdit directEdit, composedEdit;
        qorvel::QtRichText direct(&directEdit), composed(&composedEdit);
        for (qorvel::QtRichText* pane : {&direct, &composed}) {
            pane->SetDefaultAttributes(12, qorvel::clBlack, false);
            pane->AddLines("排八字运算中");
        }
        scripts[i](direct);
        {
            const qorvel::QtRichText::ComposeScope scope(composed);
            scripts[i](composed);
            EXPECT_EQ(composedEdit.toPlainText().toStdString(), "排八字运算中");  // nothing reached the edit yet
        }
        for (qorvel::QtRichText* pane : {&direct, &composed}) pane->AddLines("之后");
        EXPECT_EQ(DumpRichDocument(composed.Document()), DumpRichDocument(direct.Document()));
        EXPECT_EQ(composed.LineCount(), direct.LineCount());
        EXPECT_EQ(composed.SelStart(), direct.SelStart());
        EXPECT_EQ(composed.SelLength(), direct.SelLength());
        ASSERT_EQ(composedEdit.document()->blockCount(), directEdit.document()->blockCount());
        for (QTextBlock a = composedEdit.document()->begin(), b = directEdit.document()->begin(); a.isValid();
             a = a.next(), b = b.next()) {
            EXPECT_EQ(a.text(), b.text());
            EXPECT_EQ(a.blockFormat().textIndent(), b.blockFormat().textIndent());
            EXPECT_EQ(a.charFormat(), b.charFormat()) << a.text().toStdString();
        }
    }
}

// Each hand-over gives the edit a new document; the one it replaces goes,
// so a day of casts does not keep every reading in memory.
TEST(QtRichText, HandOversKeepOneDocument) {
    QTextEdit edit;
    qorvel::QtRichText pane(&edit);
    for (int cast = 0; cast < 3; ++cast) {
        const qorvel::QtRichText::ComposeScope scope(pane);
        pane.Clear();
        pane.AddLines("第" + std::to_string(cast + 1) + "次\r\n排盘");
    }
    pane.SetDocument(pane.Document());
    const QPointer<QTextDocument> shown = edit.document();
    EXPECT_EQ(edit.findChildren<QTextDocument*>().size(), 1);
    EXPECT_EQ(edit.toPlainText().toStdString(), "第3次\n排盘");
    {
        const qorvel::QtRichText::ComposeScope scope(pane);
        pane.AddLines("再排");
    }
    EXPECT_TRUE(shown.isNull());
}

TEST(QtRichText, MarkupStaysPlainText) {
    QTextEdit edit;
    qorvel::QtRichText pane(&edit);
    pane.AddLines("<b>粗</b> &amp; <font color=red>%s%d</font>");
    EXPECT_EQ(edit.toPlainText().toStdString(), "<b>粗</b> &amp; <font color=red>%s%d</font>");
    EXPECT_FALSE(pane.Document().lines[0].runs[0].format.bold);
}

TEST(QtRichText, DocumentRoundTrip) {
    qorvel::MemoryRichText memory;
    memory.SetDefaultAttributes(12, qorvel::clBlack, false);
    memory.SetFirstIndent(24);
    memory.AddLines("第一行");
    memory.SetSelColor(qorvel::clRed);
    memory.AddLines("红\n");
    QTextEdit edit;
    qorvel::QtRichText pane(&edit);
    pane.SetDocument(memory.Document());
    EXPECT_EQ(qorvel::DumpRichDocument(pane.Document()), qorvel::DumpRichDocument(memory.Document()));
    EXPECT_EQ(pane.LineCount(), 3);
    EXPECT_EQ(pane.Line(1), "红");
    EXPECT_EQ(pane.Line(9), "");
}

}  // namespace qorvel
