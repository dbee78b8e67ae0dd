#include "engine/platform/BrowserPictureSaver.h"

#include <emscripten.h>

// Hands the bytes to the page as a file download; 0 when the page cannot make one.
EM_JS(int, kesto_download, (const unsigned char* data, int size, const char* name), {
    try {
        var blob = new Blob([HEAPU8.slice(data, data + size)], {type: 'image/png'});
        var url = URL.createObjectURL(blob);
        var link = document.createElement('a');
        link.href = url;
        link.download = UTF8ToString(name);
        link.rel = 'noopener';
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The download has its own copy once it started; the address goes after a while.
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return 1;
    } catch (e) {
        return 0;
    }
});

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
