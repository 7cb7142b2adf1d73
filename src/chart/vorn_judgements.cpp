// The judgement driver: everything a cast writes after the chart header and
// the details.
#include <array>
#include <string_view>

#include "chart/vorn_ex.h"
#include "chartdata/forces.h"
#include "judgement/closing_block.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "platform/program_folder.h"
#include "platform/rich_text_sink.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {
namespace {

// One switched position of the reading: its section writer, whether its body
// is collected through the sentence collector (else the writer composes it
// into WorkText), the tip and its line ending, and the fixed line some
// positions put before their tip. An id 0 means none.
struct JudgementRow {
    int position;
    void (CVornEx::*write)();
    bool collected;
    int tipId;
    std::string_view ending;
    int lineBeforeTip = 0;
};

// The positions in their fixed order; a section joins with its row.
const std::array kJudgementRows{
    JudgementRow{SectionPos::ElementBalance, &CVornEx::WriteElementBalance, false, text_id::TipElementBalance, "\r\n"},
    JudgementRow{SectionPos::SanMing, &CVornEx::WriteDayHourReading, false, text_id::TipDayAndHour, "\r\n"},
    JudgementRow{SectionPos::QiongTong, &CVornEx::WriteClimateReading, false, text_id::TipClimate, "\r\n"},
    JudgementRow{SectionPos::TenGodPlacement, &CVornEx::WriteTenGodPlacement, false, text_id::TipTenGodPlacement,
                 "\r\n"},
    JudgementRow{SectionPos::BoneWeight, &CVornEx::WriteBoneWeight, false, text_id::TipBoneWeight, "\r\n"},
    JudgementRow{SectionPos::LifePalace, &CVornEx::WriteLifePalaceMeaning, false, text_id::TipLifePalace, "\r\n"},
    JudgementRow{SectionPos::Character, &CVornEx::WriteCharacterSection, true, text_id::TipCharacter, "\r\n"},
    JudgementRow{SectionPos::CareerWealth, &CVornEx::WriteCareerWealthSection, true, text_id::TipCareerAndWealth,
                 "\r\n"},
    JudgementRow{SectionPos::OfficeFame, &CVornEx::WriteOfficeFameSection, true, text_id::TipOfficeAndFame, "\r\n\r\n"},
    JudgementRow{SectionPos::Marriage, &CVornEx::WriteMarriageSection, true, text_id::TipMarriage, "\r\n\r\n"},
    JudgementRow{SectionPos::Ancestry, &CVornEx::WriteAncestrySection, true, text_id::TipAncestry, "\r\n\r\n"},
    JudgementRow{SectionPos::Family, &CVornEx::WriteFamilySection, true, text_id::TipFamily, "\r\n\r\n",
                 text_id::TwinsLine},
    JudgementRow{SectionPos::Health, &CVornEx::WriteHealthSection, true, text_id::TipHealth, "\r\n"},
    JudgementRow{SectionPos::FavourableChoices, &CVornEx::WriteFavourableChoices, false, text_id::TipClosingAdvice,
                 "\r\n\r\n"},
    JudgementRow{SectionPos::QuickJudgements, &CVornEx::WriteQuickJudgements, true, 0, ""},
};

}  // namespace

void CVornEx::WriteJudgements() {
    // The force scores on a fresh cast only: a re-cast with the user's useful
    // gods keeps the scores it was given. Then the rating, always.
    if (FreshInput) ScoreElements();
    RateDayMaster();
    forces::SetFavourClasses(Results);
    FindCriticalAges();

    for (const JudgementRow& row : kJudgementRows) {
        if (!Settings.SectionOn(row.position)) continue;
        WorkText.clear();
        (this->*row.write)();
        const std::string lineBeforeTip = row.lineBeforeTip != 0 ? LoadStr(row.lineBeforeTip) : std::string();
        const std::string tip = row.tipId != 0 ? judgement::TipText(LoadStr(row.tipId), row.ending) : std::string();
        WorkText = judgement::SectionText(row.collected, Explain, WorkText, lineBeforeTip, tip);
        judgement::WriteSectionText(OutEdit, WorkText);
    }

    WriteLuckSection();

    if (Settings.bPreSymbol) judgement::WriteSectionText(OutEdit, judgement::kMarkLegend);

    WorkText = judgement::ClosingBlockText(Settings, ProgramFolder() + "dat/EndInfo.txt");
    if (OutEdit != nullptr) {
        OutEdit->SetSelColor(clBlue);
        OutEdit->AddLines(WorkText);
        OutEdit->SetSelStart(0);
        OutEdit->SetSelLength(0);
    }

    FillBoardData();

    // The distribution diagrams, or in their place the notice that the
    // drawing facade could not start. Skipped without a drawing library.
    if (ImagePlus && DiagramImage) {
        if (ImagePlusIsReady(*ImagePlus)) {
            const ImagePlusAttachment drawing(*ImagePlus, *DiagramImage);
            SetTextRenderingHint(*ImagePlus, 0);
            DrawChartDiagrams();
        } else {
            WriteNotReadyNotice(*DiagramImage);
        }
    }
}

void CVornEx::FillBoardData() {
    ClickData.Reset();
    for (size_t i = 0; i < 4; ++i) ClickData.PillarNumbers[i] = Results.Pillars[i];
    const int yearPillar = Results.Pillars[PillarPos::Year];
    const bool forward = (Input.IsMale != 0) == (yearPillar % 2 != 0);
    const int step = forward ? 1 : -1;
    ClickData.LuckCount = TClickVorn_Data::kLuckItems;
    for (int i = 1; i <= TClickVorn_Data::kLuckItems; ++i)
        ClickData.LuckNumbers[static_cast<size_t>(i - 1)] =
            static_cast<int16_t>(FloorMod(Results.Pillars[PillarPos::Month] + i * step, 60));
    ClickData.YearCount = TClickVorn_Data::kYearItems;
    const int firstYear = Results.PillarYear + StartAgeYears - 1;
    for (int k = 0; k < TClickVorn_Data::kYearItems; ++k)
        ClickData.YearNumbers[static_cast<size_t>(k)] = static_cast<int16_t>(FloorMod(firstYear + k + 6897, 60));
}

}  // namespace qorvel
