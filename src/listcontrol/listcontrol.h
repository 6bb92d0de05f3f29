#pragma once
// The folder and file list control: McListBox (mc_listbox.h) with its property bag (property_bag.h). The media
// dialogs place a Mode 2 instance for the category folders and a Mode 3 instance for the files of a category, read
// Path and Text, assign Path, call Refresh and handle Click.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/property_bag.h"
