#pragma once
#include "../stem_branch.h"
#include "../../mainwindow/frm_main.h"
