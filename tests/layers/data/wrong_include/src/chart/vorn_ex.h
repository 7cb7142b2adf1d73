#pragma once
#include "chartdata/stem_branch.h"
#include "mainwindow/local_view.h"
// #include "mainwindow/frm_main.h"
  #  include "mainwindow/frm_main.h"
#include <mainwindow/prompts.h>
