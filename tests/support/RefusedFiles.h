#pragma once

// A table of files the loader must refuse, each with the message the user sees and the reason.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

namespace vellomar::test {

inline constexpr const char* kReadErrorText = "Stream read error";
inline constexpr const char* kInvalidText = "Bitmap image is not valid";
inline constexpr const char* kTooLargeText = "Bitmap image is too large";

struct TRefusedFile {
    std::string name;
    TBytes bytes;
    const char* message;
    TLoadFailure reason;
};

// Loads each from memory and expects its message and reason.
inline void ExpectRefused(const std::vector<TRefusedFile>& files) {
    for (const TRefusedFile& f : files) {
        SCOPED_TRACE(f.name);
        try {
            const TRasterImage image = LoadPictureMemory(f.bytes);
            ADD_FAILURE() << "loaded";
        } catch (const ELoadError& e) {
            EXPECT_EQ(e.Message, f.message);
            EXPECT_EQ(e.Reason, f.reason);
        }
    }
}

} // namespace vellomar::test
