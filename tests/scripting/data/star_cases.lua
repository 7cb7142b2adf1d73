-- Spirit stars: the chart's star texts (text or contains) and the stars a luck or annual pillar brings.
-- Fixture A: day 甲子, month 寅, year 午, 羊刃 by the peak; star texts set by the test.
-- Fixture B: day 乙丑, month 寅, year 亥, 羊刃 of the yin stems at their tomb.
if FIXTURE == 'A' then
  run_cases('star texts', {
    {'年神煞', {}, '羊刃 桃花 '}, {'年神煞', {'桃花'}, true}, {'年神煞', {'x'}, false}, {'年神煞', {''}, false},
    {'年神煞', {n = 1}, false}, {'月神煞', {}, ''}, {'月神煞', {'天乙'}, false}, {'日神煞', {}, '天乙 '},
    {'时神煞', {}, '空亡 '}, {'四柱神煞', {'天乙 羊刃'}, true}, {'四柱神煞', {{}}, ERROR},
  })
  run_cases('stars of a luck or annual pillar', {
    -- 丁卯 (1987): 丁 is the 天德 of 寅, 卯 the 天喜 of a 午 year and the 羊刃 of 甲.
    {'流年神煞', {1987}, '天德 天喜 羊刃 '}, {'流年神煞', {1987, '羊刃'}, true}, {'流年神煞', {1987, ''}, '天德 天喜 羊刃 '},
    {'流年神煞', {1987, '天乙'}, false},
    -- 甲申 (2004) brings no star.
    {'流年神煞', {2004}, ''}, {'流年神煞', {2004, '天乙'}, false},
    -- The first luck pillar 己卯; age 60 falls in 甲申; outside 1..110 the pillar is 癸亥 (空亡 of 甲子).
    {'大运神煞', {3}, '天喜 羊刃 '}, {'大运神煞', {3, '天喜'}, true}, {'大运神煞', {60}, ''},
    {'大运神煞', {60, '空亡'}, false}, {'大运神煞', {0}, '空亡 '},
    -- 己丑: 天乙 of 甲 and 天医 of 寅; 壬寅: 驿马 of 子 and 建禄 of 甲; 庚寅 adds the 词馆 of 甲.
    {'流年神煞', {2009}, '天乙 天医 '}, {'流年神煞', {1962}, '驿马 建禄 '}, {'流年神煞', {2010}, '词馆 驿马 建禄 '},
    {'大运神煞', {60, {}}, ERROR},
  })
else
  run_cases('stars with the tomb blade', {
    -- 甲辰: 红鸾 of a 亥 year, 辰 the tomb blade of 乙; 癸卯: 灾煞 of 丑, 建禄 of 乙; 壬寅 (the peak blade of 乙) brings none.
    {'流年神煞', {2024}, '红鸾 羊刃 '}, {'流年神煞', {2023}, '灾煞 建禄 '}, {'流年神煞', {2022}, ''},
  })
end
