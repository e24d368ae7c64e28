#pragma once

namespace vellomar {

// How Save ended; the window turns each into its message.
enum class TSaveResult { Saved, CannotCreate, CannotWrite };

} // namespace vellomar
