#include "shell_resources.h"
#include <QtGlobal>

// The resources live in a static library: they must be registered by hand before the first use.
void initShellResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    Q_INIT_RESOURCE(shell_assets);
}
