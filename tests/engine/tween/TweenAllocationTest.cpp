// Counts heap allocations while tweens play: the global operator new of this test binary
// is replaced by a counting one that forwards to malloc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "support/SceneHarness.h"

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The nothrow forms too (std::stable_sort takes its buffer through them): every form
// that hands out memory must pair with the replaced deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace Engine;

namespace {

TEST(TweenAllocation, PlayingTweensAllocateNothingPerFrame) {
    Testing::SceneHarness h;
    std::vector<SceneObject*> objs;
    h.Build("S", [&](SceneManager& s) {
        for (int i = 0; i < 40; ++i) objs.push_back(s.CreateObject("o" + std::to_string(i), i % 2 ? objs.back() : nullptr));
    });
    std::vector<glm::vec3> points;
    for (int i = 1; i <= 9; ++i) points.push_back({float(i), float(i % 3), 0.f});
    int reports = 0, completions = 0;
    std::vector<Tween> paths;
    for (size_t i = 0; i < objs.size(); ++i) {
        Transform& t = objs[i]->transform;
        switch (i % 8) {
        case 0: TweenMove(t, {1, 2, 3}, 4.f).SetLoops(-1, LoopType::Yoyo); break;
        case 1: TweenLocalMoveAxis(t, Axis::Y, 2.f, 3.f).SetRelative().SetDelay(0.5f).OnComplete([&] { ++completions; }); break;
        case 2: TweenRotate(t, {0, 180, 0}, 1.f).SetLoops(-1); break;
        case 3: TweenScale(t, {2, 2, 2}, 2.f).SetEase(Ease::OutBack); break;
        case 4: TweenPunchScale(t, {1, 1, 1}, 0.25f).SetLoops(-1); break;
        case 5: TweenShakeScale(t, 0.5f).SetLoops(-1); break;
        case 6:
            paths.push_back(TweenMovePath(t, points, 2.f, PathType::CatmullRom).SetLoops(-1)
                                .OnWaypointChange([&](int) { ++reports; }));
            break;
        case 7:
            TweenSequence(h.Runtime())
                .Append(TweenLocalMove(t, {0, 1, 0}, 0.5f))
                .AppendInterval(0.5f)
                .Append(TweenLocalRotate(t, {90, 0, 0}, 0.5f).SetRelative())
                .OnComplete([&] { ++completions; });
            break;
        }
    }
    paths.front().Pause();
    h.Step(2);  // the first update starts every tween
    g_allocations = 0;
    g_counting = true;
    h.Step(240);
    paths.front().TogglePause();
    h.Step(240);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(reports, 40);      // the paths really ran and reported
    EXPECT_GT(completions, 5);   // and the finite tweens finished in the window
}

}  // namespace
