#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "calendar/short_date.h"
#include "chart/drawing_port.h"
#include "chart/vorn_picture_state.h"
#include "chartdata/chart_data_blocks.h"
#include "chartdata/chart_results.h"
#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/click_vorn_data.h"
#include "chartdata/five_pillars.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/strength_shares.h"
#include "chartdata/useful_god_input.h"
#include "judgement/explain_filter.h"
#include "judgement/luck_year_facts.h"
#include "judgement/ten_god_presence.h"
#include "pictures/board_model.h"
#include "pictures/flow_chart_texts.h"
#include "pictures/luck_curve_hover.h"
#include "pictures/picture_chart_facts.h"
#include "platform/clock.h"
#include "platform/file_stamp.h"
#include "texts/text_resource.h"

namespace qorvel {

class RichTextSink;
class MGong12Calc;
struct MExternalVorn;

// The chart engine: one object for the whole run. It holds the birth block of
// the current case, the settings, the dates derived from the birth moment, the
// computed chart, the luck table and the texts it writes, and the services it
// works with. Its operations are spread over several source files, one per
// concern; add each operation's declaration to its group below.
class CVornEx {
public:
    // ---- construction -------------------------------------------------------
    // Binds the engine to the main rich edit and the diagram picture (neither
    // is owned). Nothing is read from disk here.
    CVornEx(qorvel::RichTextSink* outEdit, qorvel::DiagramCanvas* diagramImage);
    virtual ~CVornEx();
    CVornEx(const CVornEx&) = delete;
    CVornEx& operator=(const CVornEx&) = delete;

    // Stores the main window's font size and the height of the board image.
    void SetDisplayMetrics(int boardImageHeight, int fontSize);

    // ---- settings (chart_settings.cpp / vorn_settings.cpp) -------------------
    // Reads every option of dat/pan.ini section "set" into Settings and sets
    // LinePrefix; a missing file or key gives the default. Never fails.
    void LoadChartSettings();
    // Writes the board font name (cut to 50 GBK bytes on a character boundary)
    // and copies it into Settings; false when the file could not be written.
    bool SavePanelFont(const std::string& fontName);

    // ---- birth-date check and conversion -------------------------------------
    // (birth_date_check.cpp)
    // The dates one birth block converts to.
    struct BirthDates {
        TShortDate CalcDate, InputDate, StandardDate, LunarDate;
        uint8_t DaylightRemoved = 0;
        double BirthJD = 0;
        int32_t EquationSeconds = 0;
        int16_t LunarMonthDays = 0;
        uint8_t IsLeap = 0;  // leap flag of LunarDate
    };
    // Converts a birth block into its dates with the current settings; false
    // with the message in error. Changes nothing of the engine.
    bool ConvertBirthDate(const TMlInfo& input, BirthDates& out, std::string& error);
    // Checks and converts Input; on success the dates and Input's leap flag
    // are set, on failure only ErrorText changes.
    bool CheckBirthDate();
    // Moves a date inside a daylight-saving period (1986..1991) back one hour.
    bool RemoveDaylightSaving(TShortDate& date);

    // ---- casting and the chart header -----------------------------------------
    // (cast_chart.cpp, chart_header.cpp)
    // Casts the chart: info is the new birth block when FreshInput is 1 (it is
    // ignored otherwise). False, with ErrorText, when the date check fails;
    // then the engine's input, dates, chart and text are left as they were.
    bool CastChart(const TMlInfo* info);
    // Casts a new birth block: FreshInput set to 1, then CastChart(&info).
    bool CastNewChart(const TMlInfo& info);
    // Nominal age now by the engine's clock; 0 before birth or beyond the luck range.
    int32_t CurrentAgeOf();
    // The clock the engine reads "now" from (the system clock by default).
    void SetClock(const qorvel::Clock& clock) { Clock = &clock; }
    const qorvel::Clock* Clock = &qorvel::DefaultClock();
    // Header blocks (texts as written into the rich edit).
    std::string PlaceAndDateText();
    std::string LunarLineText();
    std::string TenGodLineText();
    std::string PillarLineText();
    std::string PillarRowsText();
    std::string SolarTermText();
    std::string LuckStartText();
    void WriteLuckRows();
    void WriteAnnualTable();
    void WritePreLuckTable();
    std::string PalaceLineText();
    std::string NameLinePrefix();
    // Year as displayed (no year 0) and a date as "%d年%d月%d日%d时%d分".
    static int DisplayYear(int year) { return ::qorvel::DisplayYear(year); }
    static std::string DateText(const TShortDate& d);

    // ---- luck start, luck texts and the luck table ----------------------------
    // (luck_start.cpp)
    // Start age and yearly change date of the luck pillars from the minutes
    // between the birth and the governing jie.
    void ComputeLuckStart(int32_t minutes);
    // The day-count methods (iYunLi 2 and 3).
    void LuckStartByMode(double nextJieJD, double prevJieJD);
    // Pillar year of a moment: its year, less one before that year's 立春.
    int PillarYearOf(const TShortDate& moment);
    // (vorn_luck_shares.cpp) The 行年 star text of nominal age a by the sex of Input.
    std::string AgeYearStarText(int age) const;
    // (vorn_luck_shares.cpp) The annual stars line of age a: the stars of the
    // year's life palace that the calculator places ("流年神煞：…").
    std::string AnnualSpiritStarsLine(MGong12Calc& calc, int age) const;
    // The chart's group and day-master shares; returns the group sum plus the
    // seasonal score.
    int NatalElementShares(StrengthShares& shares) const;
    // The shares of the year of age a over six pillars.
    void YearElementShares(int age, StrengthShares& shares) const;
    // The change of the shares from natal to the year of age a: the long form
    // of the luck section or the short form of the board.
    std::string YearStrengthChangeText(int age, const StrengthShares& natal, bool longForm) const;

    // ---- engine services (accessors for other subsystems) ---------------------
    // (engine_services.cpp)
    // The chart's ten-god scores, role groups, strength class and day stem.
    void GetUsefulGodInput(UsefulGodInput& out) const;
    // Takes the user's roles and scores, clears FreshInput and casts again
    // from the stored input; the cast's result.
    bool ApplyUsefulGods(const UsefulGodInput& u);
    void GetPillars(std::array<uint8_t, 4>& out) const;
    bool IsAutoSave() const;
    void GetFortuneChartData(FortuneChartData& out) const;
    void GetPalaceChartData(PalaceChartData& out) const;
    // Copies the blocks into every destination given (each may be null).
    void GetRecordBlocks(TMlInfo* input, ChartResults* results, LuckYearTable* luck, TShortDate* calcDate,
                         TShortDate* lunarDate) const;
    // Copies the settings; the list becomes the five star texts in order.
    void GetSettingsAndStarTexts(ChartSettings& settings, std::vector<std::string>& starTexts) const;
    // The month proposed for the flow controls (the clock's UTC month, or the
    // month after a birth month not yet past).
    void DefaultFlowMonth(int16_t& year, int16_t& month) const;
    void GetLuckBase(int32_t& pillarYear, int32_t& startAge) const;
    // "乾造：" or "坤造：" and the four pillars, each followed by "　".
    std::string PillarSummaryLine() const;
    // Luck (a small-luck pillar + 100), annual and month pillars of moment p,
    // day, hour and ten-minute pillars of date q; the nominal age at p.
    int FlowPillarsOfMoment(const TShortDate& p, const TShortDate& q, std::array<int16_t, 6>& out);
    // Year, month, day and hour pillars of a date into out[0..3] and its
    // pillar year into out[5]; out[4] is left alone.
    void FourPillarsOfDate(const TShortDate& d, std::array<int16_t, 6>& out);
    // The entered moment moved by n hours into out's date, lunar and leap flags.
    void InputDatePlusHours(TMlInfo& out, int32_t n);
    int32_t GetCurrentAge() const;
    // Copies the chart and the sex; "%d-%d-%d %d:%d," of CalcDate and the
    // lunar month and day.
    std::string GetResultsAndDateText(ChartResults& results, uint8_t& isMale) const;
    // Hands the cast chart to the outside-tool exchange object: copies every
    // value it keeps, in its order.
    void FillExternalData(MExternalVorn& external) const;

    // ---- element forces, strength, pattern and useful elements ----------------
    // (element_scores.cpp, day_master_rating.cpp, biange_patterns.cpp; the
    // computations themselves are in forces.h, usable without an engine)
    // Counts and force scores of the chart; run on a fresh cast only.
    void ScoreElements();
    // Ten-god scores, totals, grades, strength, special pattern, roles and
    // rankings; keeps the user's roles and class when FreshInput is 0.
    void RateDayMaster();
    void GradeScores();
    void CompleteRoles();
    // Special pattern 0..16 or -1; writes the pattern's role elements.
    int FindSpecialPattern(std::array<uint8_t, 5>& elements) const;
    void RankScores();

    // ---- relations and spirit stars -------------------------------------------
    // (relation_marks.cpp, relation_paragraph.cpp, relation_summary.cpp)
    // Stem combination and branch relation codes of the four pillars; the
    // result means nothing.
    int MarkRelations();
    // Appends the relation paragraph to WorkText.
    void WriteRelations();
    // RelationCounts, StemOf, BranchOf, VoidBranches, IsVoid, TombGroupCounts.
    void SummariseRelations();

    // ---- chart details, spirit stars and hexagrams -----------------------------
    // (vorn_details.cpp; the rules are in chartdata/spirit_stars.h,
    // chartdata/chart_details.h and chartdata/liu_yaomp.h)
    // Step 20 of a cast: the lifetime hexagram (switch position 0), the
    // spirit stars of the chart (StarFlags, StarTexts, StarSign, Wonders,
    // WorkText) written under "吉神凶煞" (position 1), then MarkRelations and
    // SummariseRelations.
    void WriteChartDetails();
    // Names of the stars natal pillar p carries at index k (0 year .. 3 hour),
    // each followed by a space; counts them in Results.StarFlags[k].
    std::string PillarSpiritStars(int p, int k);
    // The stars any pillar p carries against the chart: flags[star] + 1 and
    // roles[star] the role of the carrying element. The caller clears both.
    void PillarStarFlags(int p, std::array<uint8_t, kSpiritStarCount>& flags,
                         std::array<uint8_t, kSpiritStarCount>& roles) const;
    // Role 0..4 of the element of a stem (kind 0), a branch (1) or a pillar's
    // branch (2); 0 when no role has that element.
    int ElementRoleOf(int value, int kind) const;
    // 1 when the chart's heaven-and-earth hexagram lies in a yang palace.
    int ChartHexagramTest() const;

    // ---- reports of the last cast: element scores, child barriers, annual stars
    // (vorn_chart_reports.cpp, vorn_annual_spirit_stars.cpp)
    // The element score report (更多信息 item 4) into text; keeps its working
    // values in Results.ReportValues.
    void ElementScoreReport(std::string& text);
    // The element value report "其他四柱量化" (item 5) into text, the same way.
    void ElementBalanceReport(std::string& text);
    // The child barriers report "小儿关煞" (item 3) into text.
    void ChildBarriersReport(std::string& text);
    // The spirit stars the luck, annual, month, day and hour pillars of a flow
    // moment carry against the chart, lucky and unlucky, each with its role
    // mark when withMarks. ok 1 and the report; ok 0, ErrorText and an empty
    // text for a day that does not exist or a moment before the birth.
    std::string AnnualSpiritStarReport(const TShortDate& moment, bool withMarks, uint8_t& ok);

    // ---- judgement driver and sections ----------------------------------------
    // (vorn_judgements.cpp: the driver; vorn_sections.cpp: the sections'
    // forwarders to their free functions in judgement/)
    // Everything of a cast after the header and the details: scores and
    // rating, favour classes, critical ages, the switched sections with their
    // tips, the legend, the closing block, the caret, the board data and the
    // distribution diagrams.
    void WriteJudgements();
    // Position 2: the element-balance section (vorn_section_element_balance.cpp);
    // heading and count lines into the pane, the rest into WorkText, closed by
    // the relation paragraph.
    void WriteElementBalance();
    // The two lines of the classical and the chart's own useful stems.
    void ClassicUsefulText(std::string& text);
    // The two-ends-pincers report of the last cast (vorn_report_two_ends_pincers.cpp):
    // replaces text with the reading of the year stem and the hour pillar and
    // the verdict of the two stems.
    void TwoEndsPincersReport(std::string& text);
    // The classical pattern lists of the chart (vorn_section_classical_patterns.cpp):
    // each empties the list, then adds one entry per pattern the chart fits.
    void InnerEighteenPatterns(std::vector<std::string>& list);
    void OuterEighteenPatterns(std::vector<std::string>& list);
    // Position 3: the day-and-hour reading from SANMING.
    void WriteDayHourReading();
    // Position 4: the climate reading from QT01 or QT02.
    void WriteClimateReading();
    // Position 5: the ten-god placement section (vorn_section_ten_god_placement.cpp).
    void WriteTenGodPlacement();
    // Position 6: the bone-weight section; stores the weight in
    // Results.BoneWeight (vorn_section_bone_weight.cpp).
    void WriteBoneWeight();
    // Position 7: the life-palace meaning section (vorn_section_life_palace.cpp).
    void WriteLifePalaceMeaning();
    // Position 8: the character section (vorn_section_character.cpp); its
    // sentences go to the collector.
    void WriteCharacterSection();
    // The character extra rules that close it, added to Explain
    // (vorn_section_classical_patterns.cpp).
    void CharacterExtraRules();
    // Position 9: the career and wealth section (vorn_section_career_wealth.cpp);
    // its sentences go to the collector, the occupation rules last.
    void WriteCareerWealthSection();
    // The occupation rules that close it, added to Explain.
    void OccupationRules();
    // Position 10: the office and fame section (vorn_section_office_fame.cpp);
    // its sentences go to the collector.
    void WriteOfficeFameSection();
    // Position 11: the marriage section (vorn_section_marriage.cpp); its
    // sentences go to the collector.
    void WriteMarriageSection();
    // The female rule list of the marriage section, added to Explain
    // (vorn_section_marriage_female.cpp).
    void FemaleMarriageRules();
    // Position 12: the ancestry and inheritance section
    // (vorn_section_ancestry.cpp); its sentences go to the collector.
    void WriteAncestrySection();
    // Position 13: the family and children section (vorn_section_family.cpp);
    // its sentences go to the collector, rule 1 asks ChartHexagramTest once.
    void WriteFamilySection();
    // The family extra rules that close it, added to Explain
    // (vorn_section_classical_patterns.cpp).
    void FamilyExtraRules();
    // Position 14: the health section (vorn_section_health.cpp); its sentences
    // go to the collector, the last one from CriticalAges.
    void WriteHealthSection();
    // Positions 17..27, at every cast after the switched sections: fills
    // LuckTable and writes the years before the first luck pillar, the ten
    // luck pillars and their years (vorn_section_luck.cpp).
    void WriteLuckSection();
    // Scores one age into LuckTable (luckPillar -1: no half decade starts here).
    void ScoreLuckYear(int age, int luckPillar, int annual, int minor);
    // The texts of one luck pillar (its first year at age) and of one year
    // (luckPillar -1 before the first luck pillar), through Explain.
    std::string LuckPillarText(int luckPillar, int age);
    std::string LuckPillarRules(int luckPillar, int age);
    std::string YearJudgementText(int age, int luckPillar, int annual);
    // Role 0..4 of a stem's element, the first match in RoleElements (0: none).
    int RoleOfStem(int stem) const;
    // The facts of the year of life stored in facts.Age (the caller zeroes
    // the record and sets Age), and the luck-year judgements of an age added
    // to Explain, text coming back empty (vorn_section_luck_years.cpp).
    void BuildLuckYearFacts(LuckYearFacts& facts);
    void LuckYearJudgements(int16_t age, std::string& text);
    // The header line of one year of the luck section.
    std::string YearHeaderLine(int year, int age, int annual, int minor) const;
    // Position 15: the favourable-choices section
    // (vorn_section_favourable_choices.cpp).
    void WriteFavourableChoices();
    // Position 16: the quick-judgement section 金口直断 with the four
    // ancestral-grave sentences (vorn_section_quick_judgements.cpp); its
    // sentences go to the collector.
    void WriteQuickJudgements();
    // Adds the presence of ten god g (0..9) in the chart to out and appends its
    // worded answer to out.Info; a fresh record is clear, a reused one must be
    // cleared first (vorn_ten_god_presence.cpp).
    void GetTenGodPresence(int g, TShenStruct& out) const;
    // The board's pillar numbers: the four natal pillars, the ten luck
    // pillars and the hundred years from the first luck year.
    void FillBoardData();
    // Reports of the other-methods box read from text banks by the birth's
    // pillars and lunar date (vorn_birth_pillar_reports.cpp); each replaces
    // the text. The verdict always succeeds.
    bool BirthDateVerdictReport(std::string& text) const;
    void JiaziCharacterReport(std::string& text) const;
    void OnePillarReading(std::string& text) const;
    // The text banks the driver reads; null: the compiled-in bank of that
    // name (tests put small banks of their own here).
    struct JudgementBanks {
        const TextResource* SanMing = nullptr;
        const TextResource* Qt01 = nullptr;
        const TextResource* Qt02 = nullptr;
    };
    JudgementBanks Banks;

    // ---- pictures ---------------------------------------------------------------
    // (vorn_pictures.cpp: the engine's side of the picture models)
    PictureChartFacts PictureFacts() const;
    void FivePillarsOfDate(const TShortDate& date, FivePillars& out);
    void BuildLuckPeriods();
    bool SetFlowMoment(const TShortDate& date);
    bool SetFlowMomentNow();
    void GetFlowMoment(TShortDate& out);
    int ClickFlowGrid(int x, int y);
    // (vorn_flow_chart.cpp) The flow chart 流年盘 of the flow moment on the
    // picture, through the drawing hooks; the grid stores its row rectangles
    // for ClickFlowGrid. False, with ErrorText and the picture unchanged, when
    // the moment is no date or lies before the birth.
    bool DrawFlowChart(DiagramCanvas* image);
    // The texts of the flow chart at the flow moment; false as DrawFlowChart.
    bool FlowChartFactsOf(FlowChartFacts& out);
    // The lunar date with its hour's branch, as the flow chart writes it.
    static std::string LunarDateText(const TShortDate& lunar, bool leap) { return qorvel::LunarDateText(lunar, leap); }
    std::string ExtraPillarRowsText();
    std::string ExtraLuckRowsText();
    void FindCriticalAges();
    // The six distribution diagrams of the cast chart, drawn through the
    // installed drawing hooks on DiagramImage, to which the facade is attached
    // (nothing without the hooks, the facade or the picture).
    void DrawChartDiagrams();
    // (vorn_board.cpp) The chart board. What the board reads of the chart
    // and the settings at every drawing.
    BoardFacts BoardChartFacts();
    // Draws the board in style 0..5 on the picture through the drawing hooks
    // (sized first); stores the picture and the style. Without a ready facade
    // the picture gets the not-ready notice and nothing is stored. Style 6
    // goes to the minimal board; other values draw nothing.
    void DrawChartBoard(DiagramCanvas* image, int style);
    // The minimal board 极简盘式 (style 6) on the picture, sized as the full
    // board; stores the picture and style 6; writes no click rectangles.
    void DrawMinimalBoard(DiagramCanvas* image);
    // (vorn_board_clicks.cpp) A click at picture point (x, y) of the board:
    // selects or clears the item under it, collects its relations and draws
    // the board again in its stored style. Nothing in style 6 or between items.
    void ClickChartBoard(int x, int y);
    // The item under the point (0..113), -1 for none.
    int HitTestBoard(int x, int y) const;
    // The rectangle of an item; out unchanged outside 0..113.
    void GetBoardItemRect(int index, TClickVorn_Data::Rect& out) const;
    // Clears every selection flag but that of index.
    void ClearOtherBoardSelections(int index);
    // Fills the relation lists of ClickData for the item index of pillar number.
    void CollectItemRelations(int number, int index);
    // The nominal age of the selected year: -1 in style 6 or when no year is
    // the last clicked item. A year clicked off still answers its age.
    int SelectedYearAge() const;
    // The text of the selected year's box: its change of shares (short form)
    // and its fortune score; empty when the age is outside 1 .. start + 99.
    std::string SelectedYearInfoText() const;
    // Sizes the board picture for the font; false when the facade is not ready.
    bool FitBoardPicture(DiagramCanvas* image, int fontSize, const std::string& fontName);
    // Colours (RGB hex) of the ten stem and twelve branch indexes in a style.
    void BoardItemColours(std::array<uint32_t, 10>& stems, std::array<uint32_t, 12>& branches, int style) const;
    // The rows of the years before the first luck pillar from y; the y below
    // them, or 0 when the luck starts before age 2 or nothing can draw.
    int DrawPreLuckRows(DiagramCanvas* image, int y);
    // The text cut to at most n UTF-16 units, "..." appended when cut.
    static std::string ShortenText(std::string_view text, int n);
    // The lifetime luck curves of the cast chart on the image (the fortune-curve
    // window's upper picture), through the installed drawing hooks; nothing
    // without them or without the facade.
    void DrawLuckCurve(qorvel::DiagramCanvas& image, int fontSize);
    // The hover text at image coordinates (x, y) of a luck-curve picture; " "
    // outside its box or without the hooks.
    void LuckCurveHoverText(const qorvel::DiagramCanvas& image, int x, int y, std::string& text) const;
    // The facts the luck curves and their hover read of the cast chart.
    LuckCurveFacts LuckCurveFactsOf() const;

    // =========================================================================
    // Members, in their fixed order.
    std::array<std::string, 10> TenGodShortNames;  // 比 劫 食 伤 才 财 杀 官 枭 印 (才/财 swapped by iCaiName)
    std::array<std::string, 12> HiddenStemOrder;    // per branch (亥 first): hidden stem digits in display order
    std::vector<int16_t> CriticalAges;              // critical nominal ages, ascending
    std::string WorkText;                           // text being composed for the rich edit
    TShortDate CalcDate;                            // StandardDate shifted by the time base
    TShortDate LunarDate;                           // lunar date of CalcDate (or of the next day at 23h)
    TShortDate StandardDate;                        // Gregorian birth moment, standard time, daylight removed
    TShortDate InputDate;                           // entered moment as a Gregorian date
    uint8_t DaylightRemoved = 0;                    // 1 when moved back one hour for daylight saving
    int16_t StartAgeYears = 0;                      // luck start age in nominal years
    double BirthJD = 0;                             // Julian day of StandardDate
    double MidTermJD = 0;                           // mid-term of the solar month of the birth
    double PrevJieJD = 0;                           // jie on or before the birth
    double NextJieJD = 0;                           // next jie
    int32_t MinutesToJie = 0;                       // minutes between the birth and the luck jie
    int32_t EquationSeconds = 0;                    // equation of time of the solar-time shift
    std::array<std::string, 5> StarTexts;           // spirit-star texts: year, month, day, hour, further
    ThreeWonders Wonders = ThreeWonders::None;      // the chart's 三奇, found by the details
    int32_t BirthPillarYear = 0;                    // year whose 立春 begins the birth's pillar year
    int16_t LunarMonthDays = 0;                     // 29 or 30
    int32_t CurrentAge = 0;                         // nominal age at the cast, 0 outside the luck range
    int32_t FontSize = 0;                           // font size of the main window's text
    qorvel::RichTextSink* OutEdit = nullptr;        // the main rich edit
    qorvel::DiagramCanvas* DiagramImage = nullptr;  // where the distribution diagrams are drawn
    TMlInfo Input;                                  // birth block of the last fresh cast
    ChartSettings Settings;                         // read at every cast
    ChartResults Results;                           // the computed chart
    LuckYearTable LuckTable;                        // luck scores
    UsefulGodInput UserUseful;                      // the user's useful elements and strength class
    std::string LinePrefix;                         // "●" when bPreSymbol is on, else empty
    MExplainFilter Explain;                         // sentence collector of the judgement sections
    VornPictureState PictureState;                  // state of the pictures
    TClickVorn_Data ClickData;                      // clickable regions of the chart board
    ImagePlusPtr ImagePlus;                         // drawing facade, owned; null when not made
    std::string ErrorText;                          // message of the last failed cast or check
    uint8_t FreshInput = 0;                         // 1: the next cast takes a new birth block
    MYiDateEx Calendar;                             // the engine's own calendar

private:
    // The settings file as last parsed, and what the file system said of it.
    struct SettingsFile {
        std::string Path;  // empty: nothing parsed from a file yet
        FileStamp Stamp;
        ChartSettings Read;
    };
    SettingsFile settingsFile_;
};

}  // namespace qorvel
