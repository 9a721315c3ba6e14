// What reading a configuration file costs in memory, measured by counting every
// allocation of this test program.
#include "backup/restore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <unistd.h>

namespace {

// g_live holds the usable size of every block currently handed out by the replaced operator new.
// g_peak holds the highest value g_live has reached since PeakOf last reset it.
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size)
{
    // A zero-byte request is raised to one byte, so malloc returns a distinct non-null block, as
    // operator new must.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    // Charges the block's usable size rather than `size`, so Release can subtract exactly the same
    // amount even when the allocator hands out more than was asked.
    const std::size_t live = g_live += malloc_usable_size(block);
    // Raises g_peak to `live` only if it is higher. A failed compare_exchange_weak reloads `peak`,
    // and the loop retries while `live` still exceeds it, so a concurrent allocation cannot lower
    // the peak.
    for (std::size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {}
    return block;
}

void Release(void* block) noexcept
{
    if (!block) return;
    g_live -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

// Replacing the global forms routes every new and delete in the test program, gtest's and the
// library's included, through the counters.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
// The sized forms are replaced as well, so deletes the compiler turns into sized calls still pass
// through Release.
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace quarn {
namespace {

// The most memory allocated at once while `work` runs, beyond what was allocated before.
template <typename Work>
std::size_t PeakOf(Work work)
{
    const std::size_t before = g_live;
    // Resets the peak to the current total, so only growth during `work` counts: with 1,000 bytes
    // live before and 5,000 at the highest point, the result is 4,000.
    g_peak = before;
    work();
    return g_peak - before;
}

TEST(ConfigurationFileMemory, TenMegabytesOfLineFeedsTakeMemoryInProportion)
{
    constexpr std::size_t kSize = 10 * 1000 * 1000;
    const auto path = std::filesystem::temp_directory_path() / ("quarn-line-feeds-" + std::to_string(::getpid()) + ".qcf");
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before it is loaded.
    std::ofstream(path, std::ios::binary) << std::string(kSize, '\n');

    const std::size_t loading = PeakOf([&] {
        const auto file = ProfileFile::Load(path.string());
        // ASSERT_TRUE inside the lambda returns only from the lambda, so the file removal below is
        // still reached.
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Keys("MODE").size(), 0u);
    });
    // The bound is 20,000,000 bytes for the 10,000,000-byte file.
    EXPECT_LT(loading, 2 * kSize);

    const std::size_t restoring = PeakOf([&] {
        std::string error;
        EXPECT_FALSE(LoadConfigurationFile(path.string(), error));
        EXPECT_NE(error.find("none of the 19 sections"), std::string::npos) << error;
    });
    EXPECT_LT(restoring, 2 * kSize);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace quarn
