// The news rewrite on a 5 MB page: speed (bytes/s) and the heap it needs at
// its peak, against the page size. The page is ordinary markup with links,
// targets and code page 932 text, in CR LF or in LF lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "online/news/news_rewrite.h"

namespace {

// Every heap allocation of the program passes here, so that a benchmark can
// see the most it held at once.
std::size_t heapNow = 0;
std::size_t heapPeak = 0;

std::string Page(const char* lineEnd) {
    std::string line = std::string("<tr><td><a href=\"../news/2024/item.htm\" target=\"_top\">") +
                       "\x83\x6A\x83\x85\x81\x5B\x83\x58</a></td><td class=note>" +
                       "\x96\x7B\x93\xFA\x82\xCC\x82\xA8\x92\x6D\x82\xE7\x82\xB9 update 1.02" +
                       "</td><td><a href=img/b.htm target = _self>more</a></td></tr>" + lineEnd;
    std::string page;
    while (page.size() < 5 * 1024 * 1024) page += line;
    return page;
}

void Report(benchmark::State& state, std::size_t pageSize, std::size_t peak) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pageSize));
    state.counters["page_MB"] = static_cast<double>(pageSize) / (1024 * 1024);
    state.counters["peak_heap_per_page_byte"] = static_cast<double>(peak) / pageSize;
}

void BM_RewriteNewsPage5MB(benchmark::State& state) {
    const std::string page = Page(state.range(0) ? "\r\n" : "\n");
    std::size_t peak = 0;
    for (auto _ : state) {
        std::size_t before = heapNow;
        heapPeak = heapNow;
        std::string out = RewriteNewsPage(page, "http://www.example.com/game/");
        benchmark::DoNotOptimize(out.data());
        peak = std::max(peak, heapPeak - before);
    }
    Report(state, page.size(), peak);
}
BENCHMARK(BM_RewriteNewsPage5MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

struct FileOutput : NewsOutput {
    std::FILE* file;
    bool Write(std::string_view bytes) override {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
};

// From a file to another, as the launcher does after a download: the heap it
// needs no longer grows with the page.
void BM_RewriteNewsFile5MB(benchmark::State& state) {
    const std::string page = Page("\r\n");
    const std::string path = "news_rewrite_bench.htm";
    const std::string rewritten = "news_rewrite_bench.out";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << page;
    std::size_t peak = 0;
    for (auto _ : state) {
        std::size_t before = heapNow;
        heapPeak = heapNow;
        std::FILE* in = std::fopen(path.c_str(), "rb");
        FileOutput out;
        out.file = std::fopen(rewritten.c_str(), "wb");
        benchmark::DoNotOptimize(RewriteNewsStream(in, "http://www.example.com/game/", out));
        std::fclose(out.file);
        std::fclose(in);
        peak = std::max(peak, heapPeak - before);
    }
    std::remove(path.c_str());
    std::remove(rewritten.c_str());
    Report(state, page.size(), peak);
}
BENCHMARK(BM_RewriteNewsFile5MB)->Unit(benchmark::kMillisecond);

}  // namespace

// The heap count: the size is kept in front of each block.
void* operator new(std::size_t size) {
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (block == nullptr) throw std::bad_alloc();
    *block = size;
    heapNow += size;
    if (heapNow > heapPeak) heapPeak = heapNow;
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) return;
    auto* block =
        reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    heapNow -= *block;
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
