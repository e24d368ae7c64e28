#include "vellomar/TextSave.h"

#include <algorithm>
#include <optional>

#include "vellomar/PlatformFiles.h"

namespace vellomar {

std::uint64_t SavedLineSize(std::string_view line) noexcept {
    return SavedAsciiLineSize(line.size()) + static_cast<std::uint64_t>(std::count(line.begin(), line.end(), '\n'));
}

bool TTextSave::Open(const std::string& fileName, std::uint64_t oneBytePerCharacterSize) {
    const std::optional<std::string> target = FinalTarget(fileName);
    if (!target)
        return false;
    const platform::TFileKind kind = platform::KindOf(*target);
    if (kind == platform::TFileKind::Regular && !platform::MayWrite(*target))
        return false;
    // Another name for the same file would keep the old text if a new file took this one's place.
    const bool replaceable = kind == platform::TFileKind::Missing ||
                             (kind == platform::TFileKind::Regular && platform::LinkCount(*target) == 1);
    if (replaceable && replacing_.Open(*target, TReplacingFile::TOwner::Kept)) {
        replaces_ = true;
        file_.AttachNew(replacing_.Stream());
    } else if (kind == platform::TFileKind::Missing) {
        return false; // nothing to rewrite in place: the folder takes no new file
    } else {
        if (kind == platform::TFileKind::Regular && !oldCopy_.Make(*target)) {
            noOldTextCopy_ = true;
            return true; // Close reports it; the file is not touched
        }
        if (!file_.Open(*target)) {
            oldCopy_.Drop();
            return false;
        }
    }
    // A disk without the room is remembered as a failure, which Close reports.
    file_.Reserve(oneBytePerCharacterSize);
    return true;
}

TSaveResult TTextSave::Close(bool durable) {
    lines_.Flush();
    bool saved = !noOldTextCopy_;
    if (replaces_) {
        // The new file goes to the disk once, by the commit, before it takes the old one's place.
        saved = file_.Close(false) && replacing_.Commit(durable) && saved;
    } else {
        saved = file_.Close(durable) && saved;
    }
    if (saved)
        oldCopy_.Drop();
    else
        oldCopy_.Restore();
    return saved ? TSaveResult::Saved : TSaveResult::CannotWrite;
}

} // namespace vellomar
