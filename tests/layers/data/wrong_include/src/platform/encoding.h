#pragma once
#include <string>

#include "platform/clock.h"
#include "chart/vorn_ex.h"
