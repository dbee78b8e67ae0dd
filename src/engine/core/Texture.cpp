/*
 * Implements a CPU picture whose version number rises as its texels change, so that readers can
 * redo just the parts that differ from what they last saw. Writers record a rectangle in a small
 * ring of changes, or mark the whole picture, which empties the ring. The visible-run cache is
 * itself such a reader: it asks the ring which rows to scan again. A deferred picture's pixels are
 * decoded on first use and can be dropped while its version still equals the one at decoding.
 */
#include "engine/core/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
std::uint64_t g_decodes = 0;
}

Texture::Texture(std::string name, int width, int height, glm::u8vec4 fill) : name_(std::move(name)) {
    Resize(width, height, fill);
}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)) {
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    if (pixels_.size() != bytes) pixels_.assign(bytes, 0);
    MarkAllDirty();
}

std::shared_ptr<Texture> Texture::Deferred(std::string name, int width, int height, PictureDecoder decode) {
    auto t = std::make_shared<Texture>();
    t->name_ = std::move(name);
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->decode_ = std::move(decode);
    t->resident_ = false;
    t->MarkAllDirty();
    return t;
}

std::uint64_t Texture::DecodeCount() { return g_decodes; }

// Emptying the ring and raising the floor go together: going from version 5 to 6 sets the floor to
// 6, so a reader at 5 is told that everything changed, while one at 6 is up to date.
void Texture::MarkAllDirty() {
    ++version_;
    changeCount_ = 0;
    changeFloor_ = version_;
}

// Expects version_ to be raised already, since the entry is stamped with it. In a full ring
// nextChange_ is the oldest slot, about to be overwritten, so its rectangle is first folded into
// the next oldest, which keeps its own later version.
void Texture::Record(DirtyRect rect) {
    if (changeCount_ == kChanges) {
        // The two oldest changes become one: older versions get a looser answer, not "all".
        const DirtyRect& oldest = changes_[nextChange_].rect;
        changes_[(nextChange_ + 1) % kChanges].rect.Include(oldest.x0, oldest.y0, oldest.x1, oldest.y1);
        --changeCount_;
    }
    changes_[nextChange_] = {version_, rect};
    nextChange_ = (nextChange_ + 1) % kChanges;
    ++changeCount_;
}

bool Texture::ChangesSince(std::uint64_t version, std::vector<DirtyRect>& out) const {
    if (version >= version_) return true;
    if (version < changeFloor_) return false;
    // Walks from oldest to newest; adding kChanges keeps the index from going negative.
    for (int i = changeCount_; i > 0; --i) {
        const Change& c = changes_[(nextChange_ + kChanges - i) % kChanges];
        if (c.version <= version) continue;
        // One rectangle for changes that overlap: a stroke's pieces, a texel at a time.
        bool merged = false;
        for (DirtyRect& r : out) {
            if (r.x0 < c.rect.x1 && c.rect.x0 < r.x1 && r.y0 < c.rect.y1 && c.rect.y0 < r.y1) {
                DirtyRect u = r;
                u.Include(c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1);
                // Joins only when the bounding box costs no more than both parts. Two 4x4 squares
                // one texel apart diagonally give 25 against 32 and merge; three apart give 49 and
                // stay separate.
                if (u.Area() <= r.Area() + c.rect.Area()) {
                    r = u;
                    merged = true;
                    break;
                }
            }
        }
        if (!merged) out.push_back(c.rect);
    }
    return true;
}

DirtyRect Texture::ChangedSince(std::uint64_t version) const {
    if (version >= version_) return {};
    if (version < changeFloor_) return {0, 0, width_, height_};
    DirtyRect all;
    for (int i = changeCount_; i > 0; --i) {
        const Change& c = changes_[(nextChange_ + kChanges - i) % kChanges];
        if (c.version > version) all.Include(c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1);
    }
    return all;
}

const std::vector<TexelRun>& Texture::VisibleRuns(int y) const {
    static const std::vector<TexelRun> kNone;
    if (y < 0 || y >= height_) return kNone;
    if (runsVersion_ != version_) UpdateRuns();
    return runs_[size_t(y)];
}

void Texture::UpdateRuns() const {
    int y0 = 0, y1 = height_;
    runChanges_.clear();
    if (runsVersion_ != 0 && runs_.size() == size_t(height_) && ChangesSince(runsVersion_, runChanges_)) {
        // Only the rows changed since: a local change costs its rows, not the picture.
        y0 = height_;
        y1 = 0;
        // The rectangles shrink to one span of rows, so changes in rows 2 and 90 rescan those
        // between as well. With no rectangles the span stays empty.
        for (const DirtyRect& r : runChanges_) {
            y0 = std::min(y0, std::max(0, r.y0));
            y1 = std::max(y1, std::min(height_, r.y1));
        }
    } else {
        runs_.assign(size_t(height_), {});
    }
    const std::uint8_t* p = Pixels().data();
    for (int y = y0; y < y1; ++y) {
        std::vector<TexelRun>& row = runs_[size_t(y)];
        row.clear();
        const std::uint8_t* a = p + size_t(y) * width_ * 4 + 3;
        int x = 0;
        while (x < width_) {
            while (x < width_ && a[size_t(x) * 4] == 0) ++x;
            if (x == width_) break;
            const int first = x;
            while (x < width_ && a[size_t(x) * 4] != 0) ++x;
            // Alphas 0, 9, 9, 0, 0, 7 give the runs {1, 2} and {5, 5}.
            row.push_back({first, x - 1});
        }
    }
    runsVersion_ = version_;
}

// Leaves version_ alone, because decoding again brings no change that readers must pick up. A
// failed decode counts as resident too, so the decoder is not retried on every use.
void Texture::Decode() const {
    resident_ = true;
    ++g_decodes;
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    pixels_.clear();
    if (!decode_ || !decode_(pixels_) || pixels_.size() != bytes) pixels_.assign(bytes, 0);
    decodedVersion_ = version_;
}

bool Texture::Release() {
    if (!decode_ || !resident_ || version_ != decodedVersion_) return false;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    resident_ = false;
    return true;
}

std::uint8_t* Texture::MutablePixels(const DirtyRect& region) {
    // Must precede the marking: a decode after it would store the raised version, and Release
    // would then discard the caller's writes.
    Use();
    MarkDirty(std::max(0, region.x0), std::max(0, region.y0), std::min(width_, region.x1), std::min(height_, region.y1));
    // Points at the start of the whole picture, not at the region.
    return pixels_.data();
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
    Use();
    MarkAllDirty();
    return pixels_;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    Use();
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

glm::u8vec4 Texture::Sample(float u, float v) const {
    if (Empty() || !std::isfinite(u) || !std::isfinite(v)) return {0, 0, 0, 0};
    // At width 4, u = 1 floors to 4 and is clamped to texel 3.
    int x = std::clamp(static_cast<int>(std::floor(u * width_)), 0, width_ - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * height_)), 0, height_ - 1);
    return GetPixel(x, y);
}

void Texture::Resize(int width, int height, glm::u8vec4 fill) {
    // New content of its own: no longer a picture to decode.
    decode_ = nullptr;
    resident_ = true;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    if (fill == glm::u8vec4(0)) {
        pixels_.assign(bytes, 0);
        MarkAllDirty();
        uniform_ = fill;
        uniformVersion_ = version_;
    } else {
        pixels_.resize(bytes);
        Fill(fill);
    }
}

void Texture::Fill(glm::u8vec4 rgba) {
    Use();
    // A word at a time: the byte loop cost more than the allocation.
    std::uint32_t word;
    const std::uint8_t c[4] = {rgba.r, rgba.g, rgba.b, rgba.a};
    std::memcpy(&word, c, 4);
    std::uint8_t* p = pixels_.data();
    const size_t n = pixels_.size() / 4;
    for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 4, &word, 4);
    MarkAllDirty();
    uniform_ = rgba;
    // Taken after MarkAllDirty, or the raised version would make IsUniform false at once.
    uniformVersion_ = version_;
}

}  // namespace Engine
