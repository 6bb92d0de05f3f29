#pragma once
// What the shared module offers the windows: the program's title, the screen in twips, the shared procedures,
// the connectivity check and the form extender.
#include "core/shared/app_title.h"
#include "core/shared/form_extender.h"
#include "core/shared/net_conn.h"
#include "core/shared/procedures.h"
#include "core/shared/screen.h"
