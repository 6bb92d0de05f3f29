/*
 * One Hooks object for the whole program, built on first call.
 */
#include "output_hooks.h"

namespace station::outputhooks {

Hooks& hooks()
{
    static Hooks h;
    return h;
}

} // namespace station::outputhooks
