-- 农历生日：写出命主的农历生日、生肖，以及今天的农历日期。

local function lunarText(t, leap)
    local month = t[2] .. "月"
    if leap then
        month = "闰" .. month
    end
    return t[1] .. "年" .. month .. t[3] .. "日"
end

local lunar = 农历(-1)
local yearPillar = 算四柱(公历(-1), 5)[1]

输出(姓名() .. "的农历生日：" .. lunarText(lunar, 农历闰月()))
输出("生肖属" .. 生肖(yearPillar % 12) .. "，出生年为" .. 出生年() .. "年。")
if 性别("男") then
    输出("命主为男命。")
else
    输出("命主为女命。")
end

local now = 现时()
local today = 公转农(now, 5)
输出("今天是公历" .. now[1] .. "年" .. now[2] .. "月" .. now[3] .. "日，农历" .. lunarText(today, today[6] == 1) .. "。")
