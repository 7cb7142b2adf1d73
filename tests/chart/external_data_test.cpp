// The hand-over of the cast chart to the outside-tool exchange object: every
// copied value holds the last cast, strings included, whatever was there before.
#include "cast_fixture.h"
#include "chart/external_vorn.h"

namespace qorvel {

namespace {

class ExternalData : public CastFixture {
protected:
    // Every field of the exchange object against the engine's value of the same meaning.
    void ExpectHoldsEngine(const MExternalVorn& x) const {
        const CVornEx& e = *engine;
        for (size_t i = 0; i < 10; ++i) EXPECT_EQ(x.TenGodNames[i], e.TenGodShortNames[i]) << i;
        for (size_t i = 0; i < 12; ++i) EXPECT_EQ(x.HiddenStemDigits[i], e.HiddenStemOrder[i]) << i;
        EXPECT_EQ(x.CalcDate, e.CalcDate);
        EXPECT_EQ(x.LunarBirthDate, e.LunarDate);
        EXPECT_EQ(x.StandardBirthDate, e.StandardDate);
        EXPECT_EQ(x.InputBirthDate, e.InputDate);
        EXPECT_EQ(x.DstRemoved, e.DaylightRemoved);
        EXPECT_EQ(x.StartAge, e.StartAgeYears);
        EXPECT_EQ(x.BirthMomentJD, e.BirthJD);
        EXPECT_EQ(x.MidTermJD, e.MidTermJD);
        EXPECT_EQ(x.PrevJieJD, e.PrevJieJD);
        EXPECT_EQ(x.NextJieJD, e.NextJieJD);
        EXPECT_EQ(x.MinutesToJie, e.MinutesToJie);
        EXPECT_EQ(x.EquationSeconds, e.EquationSeconds);
        EXPECT_EQ(x.StarTexts, e.StarTexts);
        EXPECT_EQ(x.BirthYearNumber, e.BirthPillarYear);
        EXPECT_EQ(x.LunarMonthLength, e.LunarMonthDays);
        EXPECT_EQ(x.CurrentAge, e.CurrentAge);
        EXPECT_EQ(x.MlInfo, e.Input);
        EXPECT_EQ(x.Settings, e.Settings);
        EXPECT_EQ(x.Results, e.Results);
    }
};

TEST_F(ExternalData, ASecondCastReplacesEveryCopiedValue) {
    TMlInfo first = Birth(1961, 8, 4, 19, 24, true);
    first.Name = "欧阳长名字的人";
    first.Place = "乌鲁木齐市郊外";
    ASSERT_TRUE(Cast(first)) << engine->ErrorText;
    MExternalVorn external;
    engine->FillExternalData(external);
    ExpectHoldsEngine(external);
    const MExternalVorn afterFirst = external;

    Settings("iCaiName=1\r\n");
    TMlInfo second = Birth(2003, 2, 14, 3, 5, false);
    second.Name = "李";
    second.Place = "广州";
    ASSERT_TRUE(Cast(second)) << engine->ErrorText;
    engine->FillExternalData(external);
    ExpectHoldsEngine(external);

    // The two charts differ in what is checked, so nothing of the first can hide.
    EXPECT_EQ(external.MlInfo.Name, "李");
    EXPECT_EQ(external.MlInfo.Place, "广州");
    EXPECT_NE(afterFirst.Results, external.Results);
    EXPECT_NE(afterFirst.MlInfo, external.MlInfo);
    EXPECT_NE(afterFirst.StarTexts, external.StarTexts);
    EXPECT_NE(afterFirst.CalcDate, external.CalcDate);
    EXPECT_NE(afterFirst.BirthMomentJD, external.BirthMomentJD);
    EXPECT_NE(afterFirst.BirthYearNumber, external.BirthYearNumber);
    EXPECT_NE(afterFirst.TenGodNames, external.TenGodNames);
    EXPECT_NE(afterFirst.Settings, external.Settings);
}

}  // namespace

}  // namespace qorvel
