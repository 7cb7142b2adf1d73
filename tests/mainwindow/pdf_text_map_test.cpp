// The text of the PDFs the program writes reads back as shown: the glyphs a
// CJK font shares between a radical and its ideograph read as the ideograph.
// Checked with poppler's pdftotext on PDFs written by Qt, and on a saved and a
// printed reading.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBlock>

#include "frm_main_fixture.h"
#include "mainwindow/frm_print.h"
#include "mainwindow/pdf_text_map.h"
#include "pdf_reader.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

bool IsRadical(char32_t c) { return (c >= 0x2E80 && c <= 0x2EFF) || (c >= 0x2F00 && c <= 0x2FDF); }

std::u32string Points(const std::string& utf8) {
    std::u32string out;
    for (uint c : QString::fromStdString(utf8).toUcs4()) out += char32_t(c);
    return out;
}

std::string RadicalsIn(const std::string& utf8) {
    std::string found;
    for (char32_t c : Points(utf8))
        if (IsRadical(c)) found += QString::fromUcs4(&c, 1).toStdString();
    return found;
}

// The text without blanks, line ends and form feeds.
std::string Bare(const std::string& utf8) {
    std::string out;
    for (char32_t c : Points(utf8))
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != 0x3000)
            out += QString::fromUcs4(&c, 1).toStdString();
    return out;
}

// The characters of `a` that `b` lacks, counted with repeats.
std::string Missing(const std::string& a, const std::string& b) {
    std::map<char32_t, int> count;
    for (char32_t c : Points(Bare(b))) ++count[c];
    std::string out;
    for (char32_t c : Points(Bare(a)))
        if (count[c]-- <= 0) out += QString::fromUcs4(&c, 1).toStdString();
    return out;
}

// The characters of `a` that never occur in `b`.
std::string Foreign(const std::string& a, const std::string& b) {
    const std::u32string known = Points(b);
    std::string out;
    for (char32_t c : Points(Bare(a)))
        if (known.find(c) == std::u32string::npos) out += QString::fromUcs4(&c, 1).toStdString();
    return out;
}

// One line of text in each face, written by Qt's PDF writer.
QByteArray QtPdf(const std::vector<QString>& lines) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        QPainter painter(&writer);
        int y = 100;
        for (const char* face : {"宋体", "Noto Sans CJK SC"}) {
            for (bool bold : {false, true}) {
                QFont font(QString::fromUtf8(face));
                font.setPixelSize(40);
                font.setBold(bold);
                painter.setFont(font);
                for (const QString& line : lines) {
                    painter.drawText(100, y, line);
                    y += 60;
                }
            }
        }
    }
    return buffer.data();
}

std::string Extracted(const QByteArray& pdf, const TempDir& dir, std::string* errors = nullptr) {
    const std::string path = dir.path() + "t.pdf";
    WriteFileAtomic(path, std::string_view(pdf.constData(), size_t(pdf.size())), nullptr);
    if (errors) *errors = RunCommand("pdftotext -enc UTF-8 '" + path + "' /dev/null 2>&1");
    return PdfRawText(path);
}

// Every object the cross-reference table names starts where it says.
void ExpectTableFits(const QByteArray& pdf) {
    const int xref = pdf.lastIndexOf("startxref");
    ASSERT_GE(xref, 0);
    const int tableAt = pdf.mid(xref + 9).trimmed().split('\n').front().toInt();
    ASSERT_TRUE(pdf.mid(tableAt).startsWith("xref"));
    const QList<QByteArray> lines = pdf.mid(tableAt, xref - tableAt).split('\n');
    int object = 0, checked = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(' ');
        if (fields.size() == 2) {
            object = fields[0].toInt();
        } else if (fields.size() == 3) {
            if (fields[2] == "n") {
                EXPECT_TRUE(pdf.mid(fields[0].toInt()).startsWith(QByteArray::number(object) + " 0 obj")) << object;
                ++checked;
            }
            ++object;
        }
    }
    EXPECT_GT(checked, 10);
}

}  // namespace

TEST(PdfTextMap, SharedGlyphsReadAsTheShownIdeographs) {
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<QString> lines;
        std::string expected;  // the text read back, without blanks
    };
    const Case cases[] = {
        {"ideographs of Kangxi radicals, single and in runs",
         {QStringLiteral("日月行大女一人八字"), QStringLiteral("命主甲子，大运乙丑。")},
         "日月行大女一人八字命主甲子，大运乙丑。"},
        {"ideographs of supplement radicals", {QStringLiteral("母见贝车长门风马鱼龙龟")}, "母见贝车长门风马鱼龙龟"},
        {"two forms of one ideograph", {QStringLiteral("门户，窗户")}, "门户，窗户"},
        {"a radical that is shown stays", {QStringLiteral("部首⽇，字日")}, "部首⽇，字⽇"},
        {"with Latin letters", {QStringLiteral("甲乙丙丁 ABC")}, "甲乙丙丁ABC"},
    };
    std::vector<QRawFont> fonts;
    for (const char* face : {"宋体", "Noto Sans CJK SC"})
        for (bool bold : {false, true}) {
            QFont font(QString::fromUtf8(face));
            font.setPixelSize(40);
            font.setBold(bold);
            fonts.push_back(QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese));
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray pdf = QtPdf(c.lines);
        QString shown;
        for (const QString& line : c.lines) shown += line + '\n';
        ASSERT_TRUE(MapPdfText(pdf, ShownTextChoice(shown, fonts)));
        std::string errors;
        const std::string text = Extracted(pdf, dir, &errors);
        EXPECT_EQ(errors, "");
        std::string expected;
        for (int i = 0; i < 4; ++i) expected += c.expected;  // four faces
        EXPECT_EQ(Bare(text), expected);
        ExpectTableFits(pdf);
    }
}

TEST(PdfTextMap, TheSupplementTableFollowsTheFonts) {
    // A radical of the supplement that shares its glyph with an ideograph in
    // one of the program's CJK faces is in the table with that ideograph, and
    // no other is; every Kangxi radical folds to its ideograph.
    std::map<char32_t, std::set<char32_t>> sharing;
    for (const char* face : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
        QFont font(QString::fromUtf8(face));
        font.setPixelSize(40);
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid()) << face;
        const auto glyph = [&](char32_t c) {
            const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
            return g.isEmpty() ? 0u : g[0];
        };
        std::map<quint32, std::set<char32_t>> ideographs;
        for (char32_t c = 0x3400; c < 0xA000; ++c)
            if (const quint32 g = glyph(c)) ideographs[g].insert(c);
        for (char32_t r = 0x2E80; r <= 0x2EFF; ++r)
            if (const quint32 g = glyph(r); g && ideographs.count(g))
                sharing[r].insert(ideographs[g].begin(), ideographs[g].end());
    }
    int tabled = 0;
    for (char32_t r = 0x2E80; r <= 0x2EFF; ++r) {
        SCOPED_TRACE(uint32_t(r));
        const char32_t ideograph = IdeographOfRadical(r);
        if (ideograph) {
            ++tabled;
            EXPECT_TRUE(sharing[r].count(ideograph));
        } else {
            EXPECT_TRUE(sharing[r].empty());
        }
    }
    EXPECT_GT(tabled, 60);
    for (char32_t r = 0x2F00; r <= 0x2FD5; ++r) EXPECT_GE(IdeographOfRadical(r), 0x3400u) << uint32_t(r);
    EXPECT_EQ(IdeographOfRadical(U'日'), 0u);
}

TEST(PdfTextMap, AnUnexpectedFileIsLeftAsItIs) {
    for (const QByteArray& bytes :
         {QByteArray("not a pdf"), QByteArray("%PDF-1.4\n1 0 obj\n<< /ToUnicode 2 0 R >>\nendobj\n"),
          QByteArray("%PDF-1.4\n2 0 obj\n<< /Length 5 0 R >>\nstream\nabc\nendstream\nendobj\n"
                     "3 0 obj\n<< /ToUnicode 2 0 R >>\nendobj\n")}) {
        QByteArray pdf = bytes;
        EXPECT_FALSE(MapPdfText(pdf, [](char32_t c) { return c; }));
        EXPECT_EQ(pdf, bytes);
    }
}

// A reading saved as PDF and printed to a PDF file: the text read back is the
// reading's, with no radical.
class PdfReadingTest : public MainWindowTest {};

TEST_F(PdfReadingTest, SavedAndPrintedReadingsReadBackAsShown) {
    TFrmMain& f = start();
    TypeBirth("1990", 5, 17, 10, 30);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();  // the reading is complete
    const std::string shown = f.Redt->toPlainText().toStdString();
    ASSERT_EQ(RadicalsIn(shown), "");
    ASSERT_NE(shown.find("日"), std::string::npos);

    // 另存为 with the PDF filter.
    prompts.clear();
    prompts.files = {home.path() + "reading"};
    prompts.fileFilters = {2};
    f.findChild<QAction*>("psend_save")->trigger();
    ASSERT_EQ(prompts.LastText(), "已保存！");
    ASSERT_EQ(f.Redt->toPlainText().toStdString(), shown);
    // Every character shown comes back, and no other (pdftotext may put the
    // cells of a table in another order, and read a bold run drawn twice twice).
    const std::string saved = PdfRawText(home.path() + "reading.pdf");
    EXPECT_EQ(RadicalsIn(saved), "");
    EXPECT_EQ(Missing(shown, saved), "");
    EXPECT_EQ(Foreign(saved, shown), "");
    EXPECT_NE(Bare(saved).find(Bare(f.Redt->document()->firstBlock().text().toStdString())), std::string::npos);

    // 打印全部 through the print window, to a PDF file.
    desktop.printDialogs.pdfPath = home.path() + "printed.pdf";
    desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{1, 2, false, 1});
    ASSERT_TRUE(f.PrintRichEdit(f.Redt, true, [&](TFrmPrint& w) {
        QApplication::processEvents();
        w.ToolButton7Click();
    }));
    const std::string printed = PdfRawText(home.path() + "printed.pdf");
    EXPECT_EQ(RadicalsIn(printed), "");
    ASSERT_GT(Bare(printed).size(), 100u);
    EXPECT_EQ(Foreign(printed, shown), "");  // the first two pages
}

}  // namespace qorvel
