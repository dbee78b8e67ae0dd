// The paint canvas's state: its texture, the initial state Clear() returns to, the mask and the watchers.
#include "engine/paint/PaintCanvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Engine {

PaintCanvas::PaintCanvas(TexturePtr texture) { SetTexture(std::move(texture)); }

PaintCanvas::~PaintCanvas() {
    // Works on a copy, because a watcher may call RemoveWatcher from OnCanvasGone and so change
    // watchers_ during the loop.
    auto watchers = watchers_;
    for (PaintWatcher* w : watchers) w->OnCanvasGone(*this);
}

void PaintCanvas::SetTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    CaptureInitial();
    maskBuiltFor_ = nullptr;
    // Comes last, so watchers that recount at once already see the new texture and its initial
    // state.
    ResetWatchers();
}

void PaintCanvas::CaptureInitial() {
    KeepInitialState();
    // The current pixels are now the initial state, so nothing is left for Clear() to put back.
    paintedSinceClear_ = {};
    knownVersion_ = texture_ ? texture_->Version() : 0;
}

void PaintCanvas::KeepInitialState() {
    // A blank layer (the usual start) is kept as its colour, not as a copy of every texel.
    glm::u8vec4 colour;
    initialUniform_ = texture_ && texture_->IsUniform(colour);
    initialColour_ = initialUniform_ ? PackRgba(colour) : 0;
    // Swapping with a temporary releases the memory of an earlier copy; clear() would keep its
    // capacity.
    if (initialUniform_) std::vector<std::uint8_t>().swap(initial_);
    else initial_ = texture_ ? texture_->Pixels() : std::vector<std::uint8_t>{};
    // Kept even when initial_ is empty, because SyncExternalChanges compares it with the texture's
    // byte count to notice a resize.
    initialBytes_ = texture_ ? size_t(texture_->Width()) * texture_->Height() * 4 : 0;
}

void PaintCanvas::SetMask(TexturePtr mask) {
    mask_ = std::move(mask);
    maskBuiltFor_ = nullptr;
}

void PaintCanvas::AddWatcher(PaintWatcher* watcher) {
    if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
        watchers_.push_back(watcher);
}

void PaintCanvas::RemoveWatcher(PaintWatcher* watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void PaintCanvas::ResetWatchers() {
    auto watchers = watchers_;
    for (PaintWatcher* w : watchers) w->OnCanvasReset(*this);
}

// The canvas stores the texture's version after its own writes, so a different version here means
// that something else wrote to the texture.
void PaintCanvas::SyncExternalChanges() {
    if (!texture_ || texture_->Version() == knownVersion_) return;
    knownVersion_ = texture_->Version();
    if (initialBytes_ != texture_->Pixels().size()) {
        // Resized behind our back: its new content is the new initial state.
        KeepInitialState();
        paintedSinceClear_ = {};
        maskBuiltFor_ = nullptr;
    } else {
        // Where the outside write landed is unknown, so the whole canvas counts as painted and the
        // next full Clear() checks every row.
        paintedSinceClear_ = {0, 0, Width(), Height()};
    }
    ResetWatchers();
}

std::uint8_t* PaintCanvas::MutableData() {
    // The texture's writable accessor marks the whole picture dirty; painting marks
    // only the region it touched, so it writes through the (non-const) vector directly.
    return const_cast<std::uint8_t*>(texture_->Pixels().data());
}

void PaintCanvas::RebuildMask() {
    const int w = Width(), h = Height();
    if (!mask_ || mask_->Empty()) {
        maskWeight_.clear();
        maskBuiltFor_ = mask_.get();
        maskVersion_ = mask_ ? mask_->Version() : 0;
        return;
    }
    maskWeight_.assign(size_t(w) * h, 0);
    const int mw = mask_->Width(), mh = mask_->Height();
    const auto& mp = mask_->Pixels();
    for (int y = 0; y < h; ++y) {
        // Maps the texel's centre, not its corner, using integers: with h 4 and mh 8, row 1 gives
        // 3 * 8 / 8 = 3. The min keeps the result inside the mask.
        int my = std::min(mh - 1, int((2L * y + 1) * mh / (2L * h)));
        for (int x = 0; x < w; ++x) {
            int mx = std::min(mw - 1, int((2L * x + 1) * mw / (2L * w)));
            maskWeight_[size_t(y) * w + x] = mp[(size_t(my) * mw + mx) * 4 + 3];
        }
    }
    maskBuiltFor_ = mask_.get();
    maskVersion_ = mask_->Version();
    maskW_ = w;
    maskH_ = h;
}

void PaintCanvas::Begin() {
    // Must run before the mask test, since noticing a resize clears maskBuiltFor_ and so makes a
    // set mask get resampled for the new size.
    SyncExternalChanges();
    if (mask_.get() != maskBuiltFor_ || (mask_ && (mask_->Version() != maskVersion_ || maskW_ != Width() || maskH_ != Height())))
        RebuildMask();
}

void PaintCanvas::SaveBefore(std::uint32_t first, std::uint32_t count) {
    // The buffer only grows, so it is not allocated again for each row. Texel first lands at
    // offset 0, as TexelSpan expects.
    if (before_.size() < size_t(count) * 4) before_.resize(size_t(count) * 4);
    std::memcpy(before_.data(), texture_->Pixels().data() + size_t(first) * 4, size_t(count) * 4);
}

void PaintCanvas::Report(std::uint32_t first, std::uint32_t count) {
    // Needs SaveBefore to have run for the same texels before they were written. Both pointers
    // refer to live buffers that later painting overwrites, so a watcher must copy what it wants
    // to keep.
    const TexelSpan span{first, count, before_.data(), texture_->Pixels().data() + size_t(first) * 4};
    // Goes through watchers_ itself, not a copy, so a watcher must not add or remove watchers from
    // OnTexelsChanged.
    for (PaintWatcher* w : watchers_) w->OnTexelsChanged(*this, span);
}

void PaintCanvas::Finish(int x0, int y0, int x1, int y1) {
    texture_->MarkDirty(x0, y0, x1, y1);
    // Read after MarkDirty, so the version this operation leaves behind is not taken for an
    // outside write next time.
    knownVersion_ = texture_->Version();
    paintedSinceClear_.Include(x0, y0, x1, y1);
}

DirtyRect PaintCanvas::DrawnRect(glm::vec2 center, glm::vec2 halfSize) const {
    // The half texel shifts the test to texel centres: center.x 10 with halfSize.x 2 gives x0 =
    // ceil(7.5) = 8 and x1 = floor(11.5) + 1 = 12, so texels 8 to 11 are drawn.
    return {std::max(0, int(std::ceil(center.x - halfSize.x - 0.5f))),
            std::max(0, int(std::ceil(center.y - halfSize.y - 0.5f))),
            std::min(Width(), int(std::floor(center.x + halfSize.x - 0.5f)) + 1),
            std::min(Height(), int(std::floor(center.y + halfSize.y - 0.5f)) + 1)};
}

bool PaintCanvas::SetTexel(int x, int y, glm::u8vec4 rgba) {
    if (!texture_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    Begin();
    const std::uint32_t index = std::uint32_t(y) * std::uint32_t(Width()) + std::uint32_t(x);
    std::uint8_t* p = MutableData() + size_t(index) * 4;
    std::uint32_t before;
    std::memcpy(&before, p, 4);
    const std::uint32_t after = PackRgba(rgba);
    // Writing the same colour again changes nothing, so the texture is not marked dirty and no
    // watcher is called.
    if (before == after) return false;
    if (!watchers_.empty()) SaveBefore(index, 1);
    std::memcpy(p, &after, 4);
    if (!watchers_.empty()) Report(index, 1);
    Finish(x, y, x + 1, y + 1);
    return true;
}

void PaintCanvas::Clear() {
    if (!texture_) return;
    // Runs before the rectangle is read, because an outside write can widen it to the whole
    // canvas.
    SyncExternalChanges();
    const DirtyRect r = paintedSinceClear_;
    paintedSinceClear_ = {};
    Restore(r);
}

void PaintCanvas::Clear(const DirtyRect& within) {
    if (!texture_) return;
    SyncExternalChanges();
    // What was painted outside stays painted: the record of it stays as it was.
    const DirtyRect& p = paintedSinceClear_;
    // Only the overlap can differ from the initial state: painted columns 10 to 50 and a request
    // for 30 to 80 restore 30 to 50.
    Restore({std::max(p.x0, within.x0), std::max(p.y0, within.y0), std::min(p.x1, within.x1),
             std::min(p.y1, within.y1)});
}

// Leaves paintedSinceClear_ to the callers, since a full clear empties it and a partial one keeps
// it.
void PaintCanvas::Restore(const DirtyRect& r) {
    if (r.Empty()) return;
    const std::uint32_t w = std::uint32_t(Width()), count = std::uint32_t(r.x1 - r.x0);
    std::uint8_t* data = MutableData();
    bool any = false;
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint32_t first = std::uint32_t(y) * w + std::uint32_t(r.x0);
        const size_t bytes = size_t(count) * 4;
        std::uint8_t* row = data + size_t(first) * 4;
        if (initialUniform_) {
            bool same = true;
            for (std::uint32_t i = 0; i < count && same; ++i) {
                std::uint32_t v;
                std::memcpy(&v, row + size_t(i) * 4, 4);
                same = v == initialColour_;
            }
            // Rows already in their initial state are skipped, so watchers hear nothing about
            // them, and if every row is skipped the texture is not marked dirty.
            if (same) continue;
        } else if (std::memcmp(row, initial_.data() + size_t(first) * 4, bytes) == 0) {
            continue;
        }
        const bool watched = !watchers_.empty();
        // The old bytes must be saved before the row is overwritten, and the report must follow
        // the write, because it reads the new bytes from the texture.
        if (watched) SaveBefore(first, count);
        if (initialUniform_)
            for (std::uint32_t i = 0; i < count; ++i) std::memcpy(row + size_t(i) * 4, &initialColour_, 4);
        else
            std::memcpy(row, initial_.data() + size_t(first) * 4, bytes);
        if (watched) Report(first, count);
        any = true;
    }
    if (any) {
        texture_->MarkDirty(r.x0, r.y0, r.x1, r.y1);
        knownVersion_ = texture_->Version();
    }
}

}  // namespace Engine

