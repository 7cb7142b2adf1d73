#pragma once
#include "platform/encoding.h"
#include "detail/tables.h"
