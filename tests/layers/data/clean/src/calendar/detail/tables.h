#pragma once
#include "../my_date.h"
#include "calendar/my_date.h"
