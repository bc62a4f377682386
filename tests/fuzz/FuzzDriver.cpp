// A small stand-alone driver for the fuzz targets, so that they build and
// run with the ordinary compiler: it feeds LLVMFuzzerTestOneInput a fixed
// number of inputs made from a seeded generator (random bytes, then
// mutations of inputs already tried: bit flips, cut, repeat, splice, and
// bytes the readers treat specially). The same seed gives the same run.
//   fuzz_x [-runs=N] [-seed=S] [file ...]   files are fed first, as they are
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t Interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, '\r', '\n', '=', '[', ']',
                               ';', '%', '_', '*', '?', '#', '\'', '"', ',', '.', ':', ' ', '-'};

Bytes Mutate(Bytes b, std::mt19937& rng, const std::vector<Bytes>& pool)
{
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    const int steps = 1 + int(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        switch (rng() % 7) {
        case 0:
            if (!b.empty()) b[pick(b.size())] ^= uint8_t(1u << (rng() % 8));
            break;
        case 1:
            b.insert(b.begin() + long(pick(b.size() + 1)), Interesting[pick(sizeof Interesting)]);
            break;
        case 2:
            if (!b.empty()) b.erase(b.begin() + long(pick(b.size())));
            break;
        case 3:
            if (!b.empty()) b.resize(pick(b.size()));
            break;
        case 4:
            if (!b.empty() && b.size() < 4096) {
                const size_t at = pick(b.size());
                const size_t len = 1 + pick(std::min<size_t>(b.size() - at, 64));
                Bytes piece(b.begin() + long(at), b.begin() + long(at + len));
                const int times = 1 + int(rng() % 8);
                for (int t = 0; t < times; ++t) b.insert(b.begin() + long(at), piece.begin(), piece.end());
            }
            break;
        case 5:
            if (!pool.empty()) {
                const Bytes& o = pool[pick(pool.size())];
                if (!o.empty()) {
                    const size_t from = pick(o.size());
                    b.insert(b.begin() + long(pick(b.size() + 1)), o.begin() + long(from), o.end());
                }
            }
            break;
        default:
            if (!b.empty()) b[pick(b.size())] = uint8_t(rng());
            break;
        }
    }
    if (b.size() > 65536) b.resize(65536);
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 10000;
    unsigned seed = 1;
    std::vector<Bytes> pool;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) runs = std::atol(argv[i] + 6);
        else if (std::strncmp(argv[i], "-seed=", 6) == 0) seed = unsigned(std::strtoul(argv[i] + 6, nullptr, 10));
        else {
            std::ifstream in(argv[i], std::ios::binary);
            Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(b.data(), b.size());
            pool.push_back(std::move(b));
        }
    }
    std::mt19937 rng(seed);
    for (long r = 0; r < runs; ++r) {
        Bytes in;
        if (pool.empty() || rng() % 4 == 0) {
            in.resize(rng() % 256);
            for (auto& c : in) c = (rng() % 3 == 0) ? Interesting[rng() % sizeof Interesting] : uint8_t(rng());
        } else {
            in = Mutate(pool[rng() % pool.size()], rng, pool);
        }
        LLVMFuzzerTestOneInput(in.data(), in.size());
        if (pool.size() < 512) pool.push_back(std::move(in));
        else pool[rng() % pool.size()] = std::move(in);
    }
    std::printf("%ld runs done\n", runs);
    return 0;
}
