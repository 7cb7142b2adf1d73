#pragma once
// Two layers down, through calendar.
#include "platform/clock.h"
#include "calendar/my_date.h"
