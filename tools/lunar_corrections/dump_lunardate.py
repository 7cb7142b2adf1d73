#!/usr/bin/python3
"""Write the first days of every lunar month 1900-2099 as given by Debian's
python3-lunardate (an independent table of the Chinese calendar).

Output lines: lunar_year month leap gregorian_yyyy-mm-dd length
Run with the system Python, which carries the package:
    /usr/bin/python3 tools/lunar_corrections/dump_lunardate.py > tests/calendar/data/lunar_month_starts.txt
"""
import datetime
import sys

import lunardate

first = datetime.date(1900, 1, 31)
day = first
starts = []
while True:
    try:
        ld = lunardate.LunarDate.fromSolarDate(day.year, day.month, day.day)
    except ValueError:
        break
    # Past its last year the package wraps around instead of failing: stop
    # when a month would begin that is not later than the one before it.
    key = (ld.year, ld.month, int(bool(ld.isLeapMonth)))
    if ld.year >= 2100 or (ld.day == 1 and starts and key <= starts[-1][:3]):
        break
    if ld.day == 1:
        starts.append((ld.year, ld.month, int(bool(ld.isLeapMonth)), day))
    day += datetime.timedelta(days=1)
end = day  # first day the table no longer covers

out = sys.stdout
out.write("# lunar_year month leap first_day length (python3-lunardate %s)\n"
          % getattr(lunardate, "__version__", "?"))
for i, (y, m, leap, d) in enumerate(starts):
    nxt = starts[i + 1][3] if i + 1 < len(starts) else end
    out.write("%d %d %d %s %d\n" % (y, m, leap, d.isoformat(), (nxt - d).days))
