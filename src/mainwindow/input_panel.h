#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

#include "chartdata/ml_info.h"
#include "mainwindow/up_down.h"
#include "windowmodels/place_book.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace qorvel {

struct ClockTime;
class Prompts;

// The input panel on the right of the main window: the birth moment (solar or
// lunar date, hour and minute), sex, name and birthplace, the cast button and
// the quick-view list. The window reads the birth block from it and hears of
// the places chosen in its lists.
class InputPanel : public QWidget {
    Q_OBJECT
public:
    // prompts: the question of the city search.
    explicit InputPanel(Prompts& prompts, QWidget* parent = nullptr);

    // ---- state -------------------------------------------------------------------
    uint8_t placeSetByProgram = 0;      // the province list is being set by code
    std::vector<float> cityLongitudes;  // per city of the chosen province
    std::vector<float> cityLatitudes;

    // ---- controls ----------------------------------------------------------------
    QPushButton* BtoNew;
    QPushButton* BtoSave;
    QToolButton* BtoFast;  // 快速输入
    QLineEdit* EdtYear;
    TUpDown* UpYear;
    QComboBox* CboM;
    QComboBox* CboD;
    QComboBox* CboH;
    TUpDown* UpDownHour;
    QComboBox* CboMinute;
    QRadioButton* RdoGong;
    QRadioButton* RdoNong;
    QCheckBox* ChkRun;
    QRadioButton* RdoMan;
    QRadioButton* RdoWoman;
    QLineEdit* EdtName;
    QComboBox* CboProv;
    QComboBox* CboCity;
    QToolButton* SpeedButton1;  // find a city by typing
    QToolButton* SpeedButton2;  // the detailed-birthplace dialog (the main window answers it)
    QPushButton* BtnPai;
    QToolButton* BtoYongShen;  // 设定用神
    QToolButton* BtoYunShi;    // 运势曲线
    QComboBox* CboWatch;
    QLabel* LabOther;
    QComboBox* CboOther;

    // ---- filling and showing ---------------------------------------------------------
    // The lists: months, days, hours with their branches, minutes, the
    // provinces and "未知地", the quick-view list and the report list.
    void FillLists();
    // Today's date and time; a clock year outside the year range shows 2000.
    void ShowToday(const ClockTime& now);
    // A birth moment, its year counted astronomically.
    void ShowDate(const TShortDate& date, bool leap);
    // The place with these list indexes, set as code sets it (no question for
    // "未知地"); a city index outside the list shows the first city.
    void ShowPlace(int province, int city);
    // Forgets the coordinates of the city list.
    void ClearCityCoordinates();

    // ---- columns ---------------------------------------------------------------------
    // The height the sections need in one column.
    int OneColumnHeight() const;
    // One column of sections, or two side by side (for a screen lower than one
    // column at a large font step).
    void SetColumns(int count);
    int Columns() const { return columns_; }

    // ---- reading -------------------------------------------------------------------
    // The typed year counted astronomically; false when the text is no year
    // of -4713..9999 (there is no year 0).
    bool TypedYear(int* year) const;
    // The typed name without its outer blanks.
    std::string TypedName() const;
    // The birth block as the panel shows it: moment, calendar, leap month, sex,
    // place indexes and name. The year arrows take `year`.
    void ReadBirth(int year, TMlInfo& info);

    // ---- handlers ------------------------------------------------------------------
    void UpYearClick();
    void CboProvClick();
    void CboCityClick();
    void SpeedButton1Click();

signals:
    // A city of the lists was chosen, by the user or by code: its list
    // indexes and the place it gives the birth block.
    void placeChosen(int province, int city, const qorvel::PlaceChoice& place);
    // The user chose "未知地": the window asks for the usual place.
    void usualPlaceWanted(int province);
    // Enter in the name field: the window looks for stored cases of the name.
    void nameEntered();

private:
    static constexpr size_t kFirstColumnSections = 3;

    Prompts& prompts_;
    QVBoxLayout* first_;
    QVBoxLayout* second_;
    std::vector<QWidget*> sections_;  // top to bottom: case, moment, person, place, cast, quick view
    int columns_ = 0;
};

}  // namespace qorvel
