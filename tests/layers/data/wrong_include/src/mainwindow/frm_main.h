#pragma once
#include <QWidget>
#include "chart/vorn_ex.h"
#include "platform/encoding.h"
