#pragma once

namespace vellomar {

// How writing the output into a file ended.
enum class TSaveResult { Saved, CannotCreate, CannotWrite };

} // namespace vellomar
