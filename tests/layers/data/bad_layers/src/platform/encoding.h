#pragma once
#include "chart/vorn_ex.h"
