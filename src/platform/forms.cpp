#include "forms.h"

namespace station::Forms::detail {

static std::vector<std::function<void()>>& formRegistry()
{
    static std::vector<std::function<void()>> s;
    return s;
}

void registerSlot(std::function<void()> destroy) { formRegistry().push_back(std::move(destroy)); }

} // namespace station::Forms::detail

namespace station::Forms {

void unloadAll()
{
    // Later windows first: they were created by the earlier ones and may refer to them while going.
    auto& all = detail::formRegistry();
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)();
}

} // namespace station::Forms
