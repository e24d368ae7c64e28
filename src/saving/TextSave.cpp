#include "vellomar/TextSave.h"

#include <algorithm>

namespace vellomar {

std::uint64_t SavedLineSize(std::string_view line) noexcept {
    return SavedAsciiLineSize(line.size()) + static_cast<std::uint64_t>(std::count(line.begin(), line.end(), '\n'));
}

bool TTextSave::Open(const std::string& fileName, std::uint64_t oneBytePerCharacterSize) {
    if (!file_.Open(fileName))
        return false;
    // A disk without the room is remembered as a failure, which Close reports.
    file_.Reserve(oneBytePerCharacterSize);
    return true;
}

TSaveResult TTextSave::Close(bool durable) {
    lines_.Flush();
    return file_.Close(durable) ? TSaveResult::Saved : TSaveResult::CannotWrite;
}

} // namespace vellomar
