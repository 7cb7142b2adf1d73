-- The case runner of the chart-function scripts. A case is
-- {function name, {arguments, n = count when a nil is among them}, expected};
-- ERROR as the expected value stands for a Lua error of the call.
ERROR = setmetatable({}, {__tostring = function() return 'ERROR' end})

local function show(v)
  if type(v) == 'table' and v ~= ERROR then
    local parts = {}
    for i = 0, #v do parts[#parts + 1] = tostring(v[i]) end
    return '{' .. table.concat(parts, ',') .. '}'
  end
  return type(v) == 'string' and ("'" .. v .. "'") or tostring(v)
end

local function same(got, want)
  if type(want) == 'table' then
    if type(got) ~= 'table' or #got ~= #want then return false end
    for i = 0, #want do
      if got[i] ~= want[i] then return false end
    end
    return true
  end
  return got == want and math.type(got) == math.type(want)
end

function run_cases(title, cases)
  local failed = 0
  for i, c in ipairs(cases) do
    local args = c[2]
    local ok, got = pcall(_G[c[1]], table.unpack(args, 1, args.n or #args))
    local pass
    if c[3] == ERROR then pass = not ok else pass = ok and same(got, c[3]) end
    if not pass then
      failed = failed + 1
      输出(title .. ' #' .. i .. ' ' .. c[1] .. ': got ' .. (ok and show(got) or ('error ' .. tostring(got))) ..
        ', want ' .. show(c[3]))
    end
  end
  输出(title .. ': ' .. #cases .. ' cases, ' .. failed .. ' failed')
end
