#include <algorithm>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "frm_main_fixture.h"
#include "mainwindow/plain_copy_edit.h"
#include "mainwindow/remark_edit.h"
#include "mainwindow/text_box_guard.h"

namespace qorvel {
namespace {

class TextBoxGuardTest : public MainWindowTest {
protected:
    // The longest time the event loop did not answer while `act` ran from it,
    // and for a while after.
    static qint64 LongestStall(const std::function<void()>& act) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start();
        QTimer::singleShot(20, act);
        while (clock.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 10);
        return longest;
    }
    // Drops `text` near the bottom right corner of `target` (an edit's
    // viewport, showing the end of its text, or a line edit) as a move; true
    // when the drop was taken.
    static bool Drop(QWidget* target, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at(target->width() - 3, target->height() - 3);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
    }
    std::string Refusals() const {
        std::string all;
        for (const auto& call : prompts.calls) all += call.caption + "：" + call.text + "\n";
        return all;
    }
};

QString Lines(int count, int length) {
    QString text;
    for (int i = 0; i < count; ++i) text += QString(length, QChar(u'行')) + QLatin1Char('\n');
    return text;
}

// The copy of a run of 99,990 short lines and a line of 3 MB, pasted or
// dropped into the remark box: refused at once with a word, the box keeps its
// text, the window goes on answering.
TEST_F(TextBoxGuardTest, AThreeMegabyteLineIsRefusedByTheRemarkBoxAtOnce) {
    TFrmMain& f = start();
    f.RedtPingYu->setPlainText(QStringLiteral("我的评语"));
    const QString line(3 << 20, QChar(u'y'));
    for (const QString& text : {line, Lines(99990, 10) + line}) {
        SCOPED_TRACE(text.size());
        prompts.clear();
        QApplication::clipboard()->setText(text);
        f.RedtPingYu->setFocus();
        const qint64 pasteStall = LongestStall([&] {
            QTextCursor end = f.RedtPingYu->textCursor();
            end.movePosition(QTextCursor::End);
            f.RedtPingYu->setTextCursor(end);
            QTest::keyClick(f.RedtPingYu, Qt::Key_V, Qt::ControlModifier);
        });
        EXPECT_EQ(f.RedtPingYu->toPlainText(), QStringLiteral("我的评语"));
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].caption, "粘贴");
        EXPECT_NE(prompts.LastText().find("15 万字"), std::string::npos) << prompts.LastText();
        bool taken = true;
        const qint64 dropStall = LongestStall([&] { taken = Drop(f.RedtPingYu->viewport(), text); });
        EXPECT_FALSE(taken);
        EXPECT_EQ(f.RedtPingYu->toPlainText(), QStringLiteral("我的评语"));
        ASSERT_EQ(prompts.calls.size(), 2u);
        EXPECT_EQ(prompts.calls[1].caption, "拖放");
        // A loose bound for a loaded machine; the refusal itself takes a few
        // milliseconds (the program's paste held the window for minutes).
        EXPECT_LT(pasteStall, 2000);
        EXPECT_LT(dropStall, 2000);
        RecordProperty("longest_stall_ms_" + std::to_string(text.size()),
                       std::to_string(pasteStall) + " " + std::to_string(dropStall));
    }
    // What fits goes in, by the keys and by a drop.
    prompts.clear();
    QApplication::clipboard()->setText(QStringLiteral("，再添一句"));
    QTest::keyClick(f.RedtPingYu, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Drop(f.RedtPingYu->viewport(), QStringLiteral("又一句")));
    QApplication::processEvents();
    EXPECT_TRUE(prompts.calls.empty()) << Refusals();
    EXPECT_TRUE(f.RedtPingYu->toPlainText().contains(QStringLiteral("，再添一句")));
    EXPECT_TRUE(f.RedtPingYu->toPlainText().contains(QStringLiteral("又一句")));
}

// Every kind of text box of the program, by every route of a paste or a drop
// (the keys, Shift+Insert, the box's own menu, the window's 粘帖, a drop):
// a text within the bounds goes in; a text too long, or with a line too long
// with what it joins, is refused whole with a word and the box keeps its text.
TEST_F(TextBoxGuardTest, EveryTextBoxTakesAPasteOrDropOnlyWithinTheBounds) {
    TFrmMain& f = start();
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* plain = new QPlainTextEdit(&window);
    auto* rich = new QTextEdit(&window);
    auto* remark = new RemarkEdit(&window);
    auto* pane = new PlainCopyEdit(&window);
    window.show();
    struct Box {
        const char* name;
        QWidget* widget;      // gets the keys
        QWidget* dropTarget;  // gets the drops and the menu
        std::function<QString()> text;
        bool multiLine;
    };
    const Box boxes[] = {
        {"line edit", line, line, [=] { return line->text(); }, false},
        {"input panel's name", f.PanInput->EdtName, f.PanInput->EdtName, [&f] { return f.PanInput->EdtName->text(); },
         false},
        {"editable combo box", combo, combo->lineEdit(), [=] { return combo->currentText(); }, false},
        {"plain text edit", plain, plain->viewport(), [=] { return plain->toPlainText(); }, true},
        {"rich text edit", rich, rich->viewport(), [=] { return rich->toPlainText(); }, true},
        {"remark box", remark, remark->viewport(), [=] { return remark->toPlainText(); }, true},
        {"script pane", pane, pane->viewport(), [=] { return pane->toPlainText(); }, true},
    };
    enum class Route { kKeys, kShiftInsert, kMenu, kDrop };
    const auto put = [&](const Box& box, Route route, const QString& text) {
        QApplication::clipboard()->setText(text);
        box.widget->setFocus();
        switch (route) {
            case Route::kKeys: QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier); break;
            case Route::kShiftInsert: QTest::keyClick(box.widget, Qt::Key_Insert, Qt::ShiftModifier); break;
            case Route::kMenu: {
                QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                                       box.dropTarget->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(box.dropTarget, &open);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                const QString keys =
                    QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
                QAction* paste = nullptr;
                for (QAction* a : menu->actions())
                    if (a->objectName() == QLatin1String("edit-paste") || a->text().endsWith(keys)) paste = a;
                ASSERT_NE(paste, nullptr);
                ASSERT_TRUE(paste->isEnabled());
                paste->trigger();
                menu->close();
                break;
            }
            case Route::kDrop: Drop(box.dropTarget, text); break;
        }
        QApplication::processEvents();
    };
    const QString tooMany = Lines(static_cast<int>(TextBoxGuard::kMostChars / 10) + 1, 9);  // ten more than the most
    const QString tooLong = QString(8001, QChar(u'y'));                                     // one line too long
    const QString longest = QString(7990, QChar(u'y'));                                     // fits, with 10 more
    for (const Box& box : boxes) {
        for (const Route route : {Route::kKeys, Route::kShiftInsert, Route::kMenu, Route::kDrop}) {
            SCOPED_TRACE(std::string(box.name) + " " + std::to_string(static_cast<int>(route)));
            prompts.clear();
            put(box, Route::kKeys, QStringLiteral("甲乙丙丁戊己庚辛壬癸"));
            ASSERT_TRUE(prompts.calls.empty()) << Refusals();
            const QString held = box.text();
            ASSERT_TRUE(held.endsWith(QStringLiteral("甲乙丙丁戊己庚辛壬癸"))) << held.size();
            for (const QString& text : {tooMany, tooLong, QString(line->maxLength() + 1, QChar(u'x'))}) {
                prompts.clear();
                put(box, route, text);
                EXPECT_EQ(box.text(), held);
                ASSERT_EQ(prompts.calls.size(), 1u);
                EXPECT_EQ(prompts.calls[0].caption, route == Route::kDrop ? "拖放" : "粘贴");
                EXPECT_NE(prompts.LastText().find("没有放进去"), std::string::npos) << prompts.LastText();
            }
            // The line it joins counts: a line of 7,990 characters, then ten
            // more into it fit, one more does not.
            prompts.clear();
            if (box.multiLine) {
                put(box, Route::kKeys, QLatin1Char('\n') + longest);
                put(box, route, QString(10, QChar(u'一')));
                EXPECT_TRUE(prompts.calls.empty()) << Refusals();
                put(box, route, QStringLiteral("一"));
                EXPECT_EQ(prompts.calls.size(), 1u) << Refusals();
                EXPECT_EQ(box.text().size(), held.size() + 1 + 8000);
            }
            if (auto* edit = qobject_cast<QLineEdit*>(box.dropTarget)) edit->clear();
            if (auto* edit = qobject_cast<QPlainTextEdit*>(box.widget)) edit->clear();
            if (auto* edit = qobject_cast<QTextEdit*>(box.widget)) edit->clear();
        }
    }
    // The window's own 粘帖 in the remark box's menu.
    prompts.clear();
    f.RedtPingYu->setPlainText(QStringLiteral("我的评语"));
    desktop.clipboard.text = std::string(40000, 'y');
    f.findChild<QAction*>("MenuItem24")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(f.RedtPingYu->toPlainText(), QStringLiteral("我的评语"));
    EXPECT_EQ(prompts.calls.size(), 1u) << Refusals();
}

}  // namespace
}  // namespace qorvel
