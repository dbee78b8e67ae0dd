#include "engine/platform/BrowserPictureSaver.h"

// The page's side of the saver, in BrowserPictureSaver.js.
extern "C" {
int kesto_download(const unsigned char* data, int size, const char* name);  // 1 when the download started
}

namespace Engine {

PictureSaver::Result BrowserPictureSaver::Save(const std::vector<std::uint8_t>& png, const std::string& name) {
    Result r;
    r.where = "your downloads/" + name;
    r.file = name;
    r.download = true;
    r.ok = !png.empty() && kesto_download(png.data(), static_cast<int>(png.size()), name.c_str()) != 0;
    if (!r.ok) r.problem = "the browser refused the download";
    return r;
}

}  // namespace Engine
