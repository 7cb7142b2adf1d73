#pragma once
// The surname guessing game: seven tables of 64 surnames, one per bit of the
// surname's number (1..127); the answers "有" and "没有" spell that number.
#include <string>
#include <vector>

namespace qorvel {

// The 127 surnames in number order, joined into one text.
const std::string& SurnameText();
// Surname number i (1..127); empty outside.
std::string SurnameNumber(int i);
// The 64 surnames whose number has the bit set, in number order.
std::vector<std::string> SurnameTable(int bit);

class SurnameGame {
public:
    enum class Outcome { NextTable, Guessed, NotFound };
    struct Step {
        Outcome outcome = Outcome::NextTable;
        std::string panel;               // the panel's caption (empty when not changed)
        std::vector<std::string> cells;  // the next table's 64 cells
        bool focusGrid = false;          // from the second table on
        std::string message, caption;    // the box at the end
    };

    SurnameGame() { Reset(); }

    // Starts again and gives the first table.
    Step Reset();
    // Counts the answer (1 "有", 0 "没有") for the table shown and gives the next one or the result.
    Step NextSurnameTable(int answer);

    bool Finished() const { return finished_; }
    int TablesLeft() const { return tablesLeft_; }
    int BitValue() const { return bitValue_; }
    int AnswerSum() const { return answerSum_; }

    // The moving highlight: the cell shown now as (column, row), then one on.
    struct Cell {
        int column = 0, row = 0;
    };
    Cell Tick();
    void Highlight(int column, int row) { highlight_ = 8 * row + column; }
    int HighlightPosition() const { return highlight_; }

private:
    int bitValue_ = 128;
    int tablesLeft_ = 8;
    int answerSum_ = 0;
    int highlight_ = 0;
    bool finished_ = false;
};

}  // namespace qorvel
