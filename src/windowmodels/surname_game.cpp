/*
 * Numbers 127 surnames by their position in one UTF-8 text and plays a bit-by-bit guessing game
 * over them. Each table lists the numbers with one bit set. SurnameGame adds each "有" answer's bit
 * value into answerSum_ and, after the last table, names the surname with that number. Tick only
 * cycles a highlight over the 8 by 8 grid.
 */
#include "windowmodels/surname_game.h"

namespace qorvel {

namespace {

// Each surname is one three-byte character in UTF-8.
constexpr int kSurnameBytes = 3;
constexpr int kSurnameCount = 127;

}  // namespace

const std::string& SurnameText() {
    static const std::string text = std::string("白赵张包鲍谢郑周蔡曹岑熊徐晁陈程褚朱楚崔") +
                                    "戴邓许丁董窦薛杜段樊范方严阎冯曾傅高甘葛耿龚巩章顾关郭韩郝何" +
                                    "贺洪胡华黄尤纪杨贾江姜蒋金孔赖姚郎叶雷游李云连梁廖林刘柳卢鲁" +
                                    "陆吕罗余马毛梅俞苗倪牛潘庞彭袁岳戚齐祁钱乔秦邱任阮邵沈施石史" +
                                    "宋苏孙汤唐陶田王万卫韦魏温吴伍肖萧";
    return text;
}

std::string SurnameNumber(int i) {
    if (i < 1 || i > kSurnameCount) return {};
    // The offset relies on every character taking exactly three bytes; number 1 is bytes 0..2.
    return SurnameText().substr(static_cast<size_t>(i - 1) * kSurnameBytes, kSurnameBytes);
}

std::vector<std::string> SurnameTable(int bit) {
    std::vector<std::string> cells;
    for (int i = 1; i <= kSurnameCount; ++i)
        if (i & (1 << bit)) cells.push_back(SurnameNumber(i));
    return cells;
}

SurnameGame::Step SurnameGame::Reset() {
    answerSum_ = 0;
    bitValue_ = 128;
    tablesLeft_ = 8;
    finished_ = false;
    // This call adds 0 × 128 and shows the table of bit 6, so seven answers follow, worth 64 down
    // to 1.
    return NextSurnameTable(0);
}

SurnameGame::Step SurnameGame::NextSurnameTable(int answer) {
    Step step;
    if (finished_) {
        step.outcome = answerSum_ != 0 ? Outcome::Guessed : Outcome::NotFound;
        return step;
    }
    highlight_ = 0;
    const int t = tablesLeft_;
    tablesLeft_ = t - 1;
    answerSum_ += answer * bitValue_;
    if (t != 1) {
        step.outcome = Outcome::NextTable;
        step.panel = "倒数 第" + std::to_string(tablesLeft_) + " 张表";
        step.cells = SurnameTable(tablesLeft_ - 1);
        bitValue_ /= 2;
        step.focusGrid = tablesLeft_ < 7;
        return step;
    }
    finished_ = true;
    if (answerSum_ != 0) {
        step.outcome = Outcome::Guessed;
        // For example, "有" on the first and last tables gives 64 + 1 = 65, surname number 65.
        step.panel = "你姓:" + SurnameNumber(answerSum_);
        step.message = step.panel;
        step.caption = "猜中";
    } else {
        step.outcome = Outcome::NotFound;
        step.message = "你的姓不在本字库中!";
        step.caption = "意外";
    }
    return step;
}

SurnameGame::Cell SurnameGame::Tick() {
    // Position 0..63 reads row by row: 9 is column 1, row 1.
    const Cell cell{highlight_ % 8, (highlight_ / 8) % 8};
    highlight_ = (highlight_ + 1) % 64;
    return cell;
}

}  // namespace qorvel
