/*
 * Counts heap allocations by standing in for the global new and delete operators and the C
 * allocation functions, then handing each request on to glibc. The allocating replacements pass
 * through Note, which adds to atomic totals and, when stacks are kept, files the current call
 * stack in a fixed table. reset clears everything and leaves counting off; resume and pause then
 * bracket the code to measure, and counts reads the totals. printStacks turns the table's raw
 * addresses into names only afterwards, because naming allocates and runs addr2line.
 */
#include "AllocCounter.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

extern "C" {
// glibc's own entry points. Calling them goes round the malloc and free defined below, which would
// otherwise call themselves without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

constexpr int kMaxStacks = 8192;  // a power of two
// Deeper stacks are cut to their 40 innermost frames, so two that differ only further out count as
// one.
constexpr int kDepth = 40;

// Distinct call stacks with their counts, in a fixed open-addressing table (recording must
// not allocate).
struct Stack {
    void* frames[kDepth];
    int depth;
    bool fromNew;
    uint64_t hash;
    // Zero marks a free slot; reset relies on this and leaves the other fields as they were.
    int count;
};

std::atomic<bool> g_on{false};
bool g_keep = false;
std::atomic<uint64_t> g_news{0}, g_mallocs{0}, g_bytes{0};
Stack g_stacks[kMaxStacks];
std::atomic<int> g_kept{0};       // distinct stacks in the table
std::atomic<uint64_t> g_lost{0};  // allocations whose stack found no room
// Set while this thread is inside Note, so that an allocation made by the recording itself, for
// instance by backtrace, is neither counted nor recursed into.
thread_local bool t_inside = false;

void Note(size_t n, bool fromNew) {
    if (!g_on.load(std::memory_order_relaxed) || t_inside) return;
    t_inside = true;
    (fromNew ? g_news : g_mallocs).fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(n, std::memory_order_relaxed);
    if (g_keep) {
        Stack probe;
        probe.depth = backtrace(probe.frames, kDepth);
        probe.fromNew = fromNew;
        uint64_t h = fromNew ? 1469598103934665603ull : 7809847782465536322ull;
        for (int f = 0; f < probe.depth; ++f)
            h = (h ^ reinterpret_cast<uintptr_t>(probe.frames[f])) * 1099511628211ull;
        bool stored = false;
        for (int k = 0; k < kMaxStacks && !stored; ++k) {
            // Linear probing, wrapped by the mask: if h falls on slot 8191, k = 1 tries slot 0. A
            // free slot can end the search because slots are freed only all together, in reset.
            Stack& slot = g_stacks[(h + static_cast<uint64_t>(k)) & (kMaxStacks - 1)];
            if (slot.count == 0) {
                std::memcpy(slot.frames, probe.frames, sizeof probe.frames);
                slot.depth = probe.depth;
                slot.fromNew = fromNew;
                slot.hash = h;
                slot.count = 1;
                g_kept.fetch_add(1, std::memory_order_relaxed);
                stored = true;
            } else if (slot.hash == h && slot.depth == probe.depth && slot.fromNew == fromNew &&
                       std::memcmp(slot.frames, probe.frames,
                                   sizeof(void*) * static_cast<size_t>(probe.depth)) == 0) {
                ++slot.count;
                stored = true;
            }
        }
        if (!stored) g_lost.fetch_add(1, std::memory_order_relaxed);
    }
    t_inside = false;
}

// Goes to __libc_malloc rather than malloc, or the request would be counted a second time as a
// malloc. A size of 0 becomes 1 because new must return a distinct non-null pointer.
void* NewOrThrow(size_t n) {
    Note(n, true);
    void* p = __libc_malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* AlignedNew(size_t n, std::align_val_t a) {
    Note(n, true);
    size_t al = static_cast<size_t>(a);
    // Rounds up to a multiple of the alignment for aligned_alloc: 20 bytes at alignment 16 give 35
    // / 16 * 16 = 32. The byte count keeps the 20 asked for.
    size_t size = (n + al - 1) / al * al;
    void* p = std::aligned_alloc(al, size ? size : al);
    if (!p) throw std::bad_alloc();
    return p;
}

std::string Demangle(const char* name) {
    if (!name) return "?";
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}

// The frames a return address stands for, innermost first ("function  file:line  [module]"),
// inlined calls included, through addr2line when the module has debug information.
std::vector<std::string> Describe(void* addr) {
    // An address is looked up once and remembered, since a lookup may start a process and the same
    // address can recur in many stacks.
    static std::map<void*, std::vector<std::string>> cache;
    auto hit = cache.find(addr);
    if (hit != cache.end()) return hit->second;
    std::vector<std::string> out;
    Dl_info info{};
    if (!dladdr(addr, &info) || !info.dli_fname) return cache[addr] = {"?"};
    const char* slash = std::strrchr(info.dli_fname, '/');
    std::string module = std::string("  [") + (slash ? slash + 1 : info.dli_fname) + "]";
    // A return address points just after the call, which may already belong to the next line or
    // function, so one byte is taken off to land inside the call: base + 0x1235 is looked up as
    // 0x1234.
    uintptr_t offset =
        reinterpret_cast<uintptr_t>(addr) - 1 - reinterpret_cast<uintptr_t>(info.dli_fbase);
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, "addr2line -C -f -i -e '%s' 0x%zx 2>/dev/null", info.dli_fname,
                  static_cast<size_t>(offset));
    if (std::FILE* p = popen(cmd, "r")) {
        char fn[4096], line[1024];
        while (std::fgets(fn, sizeof fn, p) && std::fgets(line, sizeof line, p)) {
            fn[std::strcspn(fn, "\n")] = 0;
            line[std::strcspn(line, "\n")] = 0;
            if (std::strcmp(fn, "??") == 0) break;
            out.push_back(std::string(fn) + "  " + line + module);
        }
        pclose(p);
    }
    if (out.empty()) out.push_back(Demangle(info.dli_sname) + module);
    return cache[addr] = out;
}

bool Boring(const std::string& frame) {
    // The counter itself, and the standard library's insides between the caller and new.
    return frame.find("AllocCounter.cpp") != std::string::npos ||
           frame.find("libstdc++") != std::string::npos ||
           frame.find("/usr/include/c++") != std::string::npos ||
           frame.find("[libc.so") != std::string::npos || frame.rfind("operator new", 0) == 0 ||
           frame.rfind("malloc", 0) == 0;
}

}  // namespace

void* operator new(size_t n) {
    return NewOrThrow(n);
}
void* operator new[](size_t n) {
    return NewOrThrow(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    Note(n, true);
    return __libc_malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    Note(n, true);
    return __libc_malloc(n ? n : 1);
}
void* operator new(size_t n, std::align_val_t a) {
    return AlignedNew(n, a);
}
void* operator new[](size_t n, std::align_val_t a) {
    return AlignedNew(n, a);
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AlignedNew(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AlignedNew(n, a);
    } catch (...) {
        return nullptr;
    }
}
// Frees are not counted. The block came from __libc_malloc, so it goes straight back to
// __libc_free.
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

extern "C" {
void* malloc(size_t n) noexcept {
    Note(n, false);
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) noexcept {
    Note(count * n, false);
    return __libc_calloc(count, n);
}
// A call counts as one allocation of the full new size, whether or not the block moves: growing
// 100 bytes to 150 adds 150.
void* realloc(void* p, size_t n) noexcept {
    Note(n, false);
    return __libc_realloc(p, n);
}
void free(void* p) noexcept {
    __libc_free(p);
}
}

namespace bench {

void AllocCounter::reset(bool keepStacks) {
    g_on = false;
    if (keepStacks) {
        // The first backtrace loads the unwinder, which allocates: do it before counting.
        void* warm[4];
        backtrace(warm, 4);
    }
    g_news = 0;
    g_mallocs = 0;
    g_bytes = 0;
    g_kept = 0;
    g_lost = 0;
    for (Stack& st : g_stacks)
        st.count = 0;
    g_keep = keepStacks;
}

// Zeroes nothing, so several stretches between resume and pause add up until the next reset.
void AllocCounter::resume() {
    g_on = true;
}

void AllocCounter::pause() {
    g_on = false;
}

AllocCounter::Counts AllocCounter::counts() {
    return {g_news.load(), g_mallocs.load(), g_bytes.load()};
}

void AllocCounter::printStacks(std::FILE* out, int maxStacks, int maxFrames) {
    // Naming the stacks allocates, so counting is off meanwhile, and the earlier state is put back
    // at the end.
    bool was = g_on.exchange(false);
    // Stacks that read the same once named count as one call site.
    std::map<std::vector<std::string>, uint64_t> sites;
    uint64_t total = 0;
    for (const Stack& s : g_stacks) {
        if (s.count == 0) continue;
        total += static_cast<uint64_t>(s.count);
        std::vector<std::string> frames{s.fromNew ? "operator new" : "malloc"};
        std::string lastModule;
        // Frame 0 lies in the recording code itself. The list already holds the kind of
        // allocation, so with maxFrames 12 it may grow to 13 entries, 12 of them real frames.
        for (int f = 1; f < s.depth && static_cast<int>(frames.size()) <= maxFrames; ++f) {
            bool done = false;
            for (const std::string& d : Describe(s.frames[f])) {
                if (Boring(d)) continue;
                // Frames of a library without line information read as one.
                bool noLines =
                    d.find("??:") != std::string::npos || d.find("  /") == std::string::npos;
                std::string module = d.substr(d.rfind("  [") + 3);
                if (noLines) {
                    // A run of such frames in one library gives a single line. A frame with line
                    // information in between clears lastModule, so the library is named again when
                    // the stack returns to it.
                    if (module == lastModule) continue;
                    lastModule = module;
                    frames.push_back("(inside " + module.substr(0, module.size() - 1) + ")");
                    continue;
                }
                lastModule.clear();
                frames.push_back(d);
                // Frames further out than main are only program start-up, so the walk ends there.
                done = d.rfind("main ", 0) == 0;
                if (done || static_cast<int>(frames.size()) > maxFrames) break;
            }
            if (done) break;
        }
        sites[frames] += static_cast<uint64_t>(s.count);
    }
    // Points at the map's keys instead of copying them, so sites must not change from here on.
    std::vector<std::pair<uint64_t, const std::vector<std::string>*>> order;
    for (auto& s : sites)
        order.push_back({s.second, &s.first});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(out, "call sites of %llu allocations (%zu distinct",
                 static_cast<unsigned long long>(total), order.size());
    if (g_lost > 0)
        std::fprintf(out, "; %llu more found no room", static_cast<unsigned long long>(g_lost));
    std::fprintf(out, "):\n");
    for (size_t g = 0; g < order.size() && static_cast<int>(g) < maxStacks; ++g) {
        const auto& frames = *order[g].second;
        std::fprintf(out, "  %llu x %s:\n", static_cast<unsigned long long>(order[g].first),
                     frames[0].c_str());
        for (size_t f = 1; f < frames.size(); ++f)
            std::fprintf(out, "      %s\n", frames[f].c_str());
    }
    g_on = was;
}

}  // namespace bench
