// Until the reader lands: every text is refused.
#include "vellomar/ImageFieldReader.h"

namespace vellomar {
TSFImage ReadImageField(std::string_view, std::string_view) { throw EImageTextError("No reader yet", 0, 0); }
} // namespace vellomar
