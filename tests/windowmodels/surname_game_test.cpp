// The surname game: the seven tables and the number the answers spell.
#include "windowmodels/surname_game.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace qorvel {
namespace {

// There are 127 surnames, each 3 UTF-8 bytes and 2 GBK bytes: 381 and 254. Numbers run from 1 to
// 127, and 0 or 128 give an empty string.
TEST(SurnameGame, TextHolds127SurnamesOf254GbkBytes) {
    EXPECT_EQ(SurnameText().size(), 127u * 3);
    EXPECT_EQ(Utf8ToGbk(SurnameText()).size(), 254u);
    EXPECT_EQ(SurnameNumber(1), "白");
    EXPECT_EQ(SurnameNumber(127), "萧");
    EXPECT_EQ(SurnameNumber(0), "");
    EXPECT_EQ(SurnameNumber(128), "");
}

// Each of the seven tables lists the 64 numbers from 1 to 127 that have one bit set. The highest
// bit comes first: 孔 (64) to 萧 (127), then down to the odd numbers starting with 白 (1).
TEST(SurnameGame, TablesInBitOrderEachOf64) {
    SurnameGame game;
    SurnameGame::Step step = game.Reset();
    std::vector<std::vector<std::string>> tables;
    // The panel counts down from 第7 to 第1. Only the first table leaves the focus off the grid.
    for (int shown = 7; shown >= 1; --shown) {
        ASSERT_EQ(step.outcome, SurnameGame::Outcome::NextTable);
        EXPECT_EQ(step.panel, "倒数 第" + std::to_string(shown) + " 张表");
        EXPECT_EQ(step.focusGrid, shown < 7);
        EXPECT_EQ(step.cells.size(), 64u);
        tables.push_back(step.cells);
        // The answer 0 only moves on to the next table. The cells are checked, not the sum.
        if (shown > 1) step = game.NextSurnameTable(0);
    }
    const std::vector<std::string> firstStart{"孔", "赖", "姚", "郎"};
    EXPECT_EQ(std::vector<std::string>(tables.front().begin(), tables.front().begin() + 4), firstStart);
    EXPECT_EQ(tables.front().back(), "萧");
    const std::vector<std::string> lastStart{"白", "张", "鲍", "郑"};
    EXPECT_EQ(std::vector<std::string>(tables.back().begin(), tables.back().begin() + 4), lastStart);
}

// Answers are given first table first, so they read as binary: "1000000" is 64, "1111111" is 127
// and "0000001" is 1. All zeros sum to 0, which names no surname.
TEST(SurnameGame, AnswersSpellTheSurname) {
    struct Case {
        const char* answers;  // "1" for 有, "0" for 没有, first table first
        SurnameGame::Outcome outcome;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"1111111", SurnameGame::Outcome::Guessed, "你姓:萧", "猜中"},
        {"0000001", SurnameGame::Outcome::Guessed, "你姓:白", "猜中"},
        {"1000000", SurnameGame::Outcome::Guessed, "你姓:孔", "猜中"},  // number 64
        {"0000000", SurnameGame::Outcome::NotFound, "你的姓不在本字库中!", "意外"},
    };
    SurnameGame game;
    for (const Case& c : cases) {
        game.Reset();
        SurnameGame::Step step;
        for (const char a : std::string(c.answers)) step = game.NextSurnameTable(a - '0');
        EXPECT_TRUE(game.Finished()) << c.answers;
        EXPECT_EQ(step.outcome, c.outcome) << c.answers;
        EXPECT_EQ(step.message, c.message) << c.answers;
        EXPECT_EQ(step.caption, c.caption) << c.answers;
        if (c.outcome == SurnameGame::Outcome::Guessed) {
            EXPECT_EQ(step.panel, c.message);
        }
    }
    // After the end answers change nothing; a restart begins anew.
    game.NextSurnameTable(1);
    // The extra answer did not add 64: the sum stays at the 0 of the all-no case.
    EXPECT_EQ(game.AnswerSum(), 0);
    const SurnameGame::Step again = game.Reset();
    EXPECT_FALSE(game.Finished());
    EXPECT_EQ(again.panel, "倒数 第7 张表");
    // 64 is the value of the first table's bit.
    EXPECT_EQ(game.BitValue(), 64);
}

TEST(SurnameGame, HighlightWalksTheGridAndFollowsClicks) {
    SurnameGame game;
    const SurnameGame::Cell first = game.Tick();
    EXPECT_EQ(first.column, 0);
    EXPECT_EQ(first.row, 0);
    // After the 64th tick the highlight wraps back to position 0.
    for (int i = 1; i < 63; ++i) game.Tick();
    const SurnameGame::Cell last = game.Tick();
    EXPECT_EQ(last.column, 7);
    EXPECT_EQ(last.row, 7);
    EXPECT_EQ(game.HighlightPosition(), 0);
    // A click moves the highlight, so the next tick returns the clicked cell.
    game.Highlight(3, 5);
    const SurnameGame::Cell clicked = game.Tick();
    EXPECT_EQ(clicked.column, 3);
    EXPECT_EQ(clicked.row, 5);
    // Moving to the next table resets the highlight to position 0.
    game.NextSurnameTable(1);
    EXPECT_EQ(game.HighlightPosition(), 0);
}

}  // namespace
}  // namespace qorvel
