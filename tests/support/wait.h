#pragma once
// Waiting on something that real time brings (a web page, a decoder, the event loop): a condition checked while
// events are processed. It answers false when the time runs out, so a test writes
//     ASSERT_TRUE(waitFor([&] { return ...; })) << "what did not happen";
// and fails there instead of going on as if the wait had succeeded. Behaviour that runs on the station's clock is
// tested on the fake clock, never with this.
#include <chrono>
#include <functional>

namespace station::testing {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace station::testing
