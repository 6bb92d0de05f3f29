#pragma once
// The common controls the windows are built with: list view, file list box, slider, date and time pickers.
// Thin wrappers over Qt widgets whose events fire as the windows expect (see each header).
#include "controls_filelist.h"
#include "controls_listview.h"
#include "controls_pickers.h"
#include "controls_slider.h"
