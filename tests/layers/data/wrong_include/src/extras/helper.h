#pragma once
#include "mainwindow/frm_main.h"
