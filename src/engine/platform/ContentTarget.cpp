/*
 * Renders the scene into an offscreen framebuffer and copies that into the drawable at the content
 * rectangle, over black. Draw has the renderer build the frame first, then compares its
 * fingerprint and the geometry with the last drawn frame, and submits only when something differs.
 * ReadPixels reads the same offscreen buffer, so it never sees the bars. Release and Forget both
 * return to the empty state, from which the next Draw makes new objects.
 */
#include "engine/platform/ContentTarget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Renderer.h"

namespace Engine {

void ContentTarget::EnsureSize(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return;
    // The names are made once; a new size only gives the same renderbuffers new storage.
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("frame target incomplete");
    width_ = width;
    height_ = height;
}

bool ContentTarget::Draw(Renderer& renderer, const ContentRect& content, int drawableWidth, int drawableHeight) {
    const int width = std::max(1, content.width), height = std::max(1, content.height);
    // Built before the comparison, because the fingerprint describes the frame just built.
    renderer.BuildFrame(width, height);
    const bool same = drawn_ && fbo_ && renderer.Fingerprint() == fingerprint_ && width == width_ &&
                      height == height_ && content.x == content_.x && content.y == content_.y &&
                      drawableWidth == drawableWidth_ && drawableHeight == drawableHeight_;
    if (same) {
        ++skippedFrames_;
        return false;
    }
    EnsureSize(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    renderer.Submit(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // For content of at least one pixel each way both rectangles have the same size, so the copy
    // is one to one.
    glBlitFramebuffer(0, 0, width_, height_, content.x, content.y, content.x + content.width,
                      content.y + content.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawn_ = true;
    fingerprint_ = renderer.Fingerprint();
    content_ = content;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    ++drawnFrames_;
    return true;
}

std::vector<std::uint8_t> ContentTarget::ReadPixels(int& width, int& height) {
    width = width_;
    height = height_;
    // Before the first Draw both sizes are 0, so the result is empty and no GL call is made.
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * height * 4);
    if (!fbo_ || out.empty()) return out;
    // Mesa's software rasteriser on a pbuffer surface can hand back tiles it has not
    // finished yet; wait for the frame first.
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

void ContentTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    // Zeroed names make a second Release harmless.
    Forget();
}

void ContentTarget::Forget() {
    fbo_ = colorRb_ = depthRb_ = 0;
    width_ = height_ = 0;
    // Without this a new context could match the old fingerprint. The frame counters carry on.
    drawn_ = false;
}

}  // namespace Engine
