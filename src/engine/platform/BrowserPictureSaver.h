#pragma once
#include "engine/platform/PictureSaver.h"

namespace Engine {

// In the browser a kept picture is a download: the page offers the PNG under its name and
// the browser puts it where it keeps downloads.
class BrowserPictureSaver : public PictureSaver {
public:
    Result Save(const std::vector<std::uint8_t>& png, const std::string& name) override;
};

}  // namespace Engine
