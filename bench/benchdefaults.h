#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace bench {
// Initialises Google Benchmark with medians of repeated runs, unless the command
// line sets them itself: one run's figure moves with whatever else the machine
// does, and a warm-up pays the first touch of the heap's pages before timing.
inline void initialize(int* argc, char** argv) {
    static std::vector<std::string> extra;
    static std::vector<char*> args;
    auto given = [&](const char* flag) {
        for (int i = 1; i < *argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    for (int i = 0; i < *argc; ++i) args.push_back(argv[i]);
    if (!given("--benchmark_repetitions")) extra.emplace_back("--benchmark_repetitions=5");
    if (!given("--benchmark_report_aggregates_only") && !given("--benchmark_display_aggregates_only"))
        extra.emplace_back("--benchmark_report_aggregates_only=true");
    if (!given("--benchmark_min_warmup_time")) extra.emplace_back("--benchmark_min_warmup_time=0.2");
    for (std::string& s : extra) args.push_back(s.data());
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    *argc = n;
}
}  // namespace bench
