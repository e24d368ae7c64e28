#pragma once

#include <memory>
#include <optional>
#include <string>

#include "vellomar/MessageBox.h"
#include "vellomar/PictureRows.h"
#include "vellomar/RasterImage.h"

namespace vellomar {

// Where the loaded pictures are shown, and the messages about them. The converter shows no pictures.
class IPictureView : public IMessageBox {
public:
    virtual void ShowPicture(const TRasterImage& picture) = 0;
    virtual void ShowMask(const TRasterImage& mask) = 0;
};

struct TInputNames {
    std::string Image;
    std::string Mask;
    bool UseMask = false;
};

struct TInputPictures {
    TRasterImage Image;
    std::optional<TRasterImage> Mask;
};

// Loads the picture and shows it; an Empty one ends here with "Cannot load the bitmap" and gives
// nothing. Then, when a mask is wanted, loads it: one that is Empty or of another size is dropped
// after its message. The mask kept, or an empty picture, is shown. Loader errors propagate, so a
// mask that fails leaves the view's previous mask in place.
std::optional<TInputPictures> LoadInputPictures(const TInputNames& names, IPictureView& view);

// For a conversion that shows no pictures: the same steps, messages and errors, but the picture's
// headers are read and checked and its rows left to be read as they are encoded (LoadPictureRows).
struct TInputRows {
    std::unique_ptr<TPictureRows> Image;
    std::optional<TRasterImage> Mask;
};
std::optional<TInputRows> OpenInputRows(const TInputNames& names, IMessageBox& box);

} // namespace vellomar
