-- 四柱与节气：按命主的计算时间排出四柱，并列出出生当年立春与出生月节令的时刻。

local function ganzhi(n)
    return 天干(n % 10) .. 地支(n % 12)
end

local function moment(t)
    return t[1] .. "年" .. t[2] .. "月" .. t[3] .. "日" .. t[4] .. "时" .. t[5] .. "分"
end

local birth = 公历(-1)
local pillars = 算四柱(birth, 5)
local labels = { "年柱", "月柱", "日柱", "时柱" }

输出("命主" .. 姓名() .. "的四柱：")
for i = 1, 4 do
    输出(labels[i] .. "：" .. ganzhi(pillars[i]))
end

输出("出生当年立春：" .. moment(节气时间(birth[1], 3, 0)))
local monthBranch = pillars[2] % 12
-- 节气时间把丑月算在下一年的一月；生在一月或丑月时，年份先退一年。
local termYear = birth[1]
if monthBranch == 2 or (monthBranch == 1 and birth[2] == 1) then
    termYear = termYear - 1
end
输出("出生月的节令：" .. moment(节气时间(termYear, monthBranch, 0)))
输出("出生月的中气：" .. moment(节气时间(termYear, monthBranch, 1)))
