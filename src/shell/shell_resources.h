#pragma once
// The pictures and icons of the windows, carried inside the program (":/station/...").
void initShellResources();
