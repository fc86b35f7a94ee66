#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {
// The number of time entries the seeded stores hold: 100,000 unless the
// command line asks for another with --entries=N.
inline int& entryCountSetting() {
    static int count = 100000;
    return count;
}
inline int entryCount() { return entryCountSetting(); }

// Takes --entries=N off the command line (so that Google Benchmark and Qt
// never see it) and keeps N as the entry count; fallback when it is absent.
// Stops the program on a count that is not a positive number. Only the first
// call reads the command line: a program may take the count before Qt sees the
// arguments and call initialize later.
inline void takeEntryCount(int* argc, char** argv, int fallback = 100000) {
    static constexpr char Flag[] = "--entries=";
    static bool taken = false;
    if (taken) return;
    taken = true;
    int count = fallback;
    int kept = 0;
    for (int i = 0; i < *argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], Flag, sizeof Flag - 1) == 0) {
            char* end = nullptr;
            const long n = std::strtol(argv[i] + sizeof Flag - 1, &end, 10);
            if (end == argv[i] + sizeof Flag - 1 || *end != '\0' || n <= 0 || n > 100000000) {
                std::fprintf(stderr, "%s: --entries wants a count from 1 to 100000000\n", argv[0]);
                std::exit(2);
            }
            count = int(n);
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < *argc) argv[kept] = nullptr;
    *argc = kept;
    entryCountSetting() = count;
}

// "1,000,000": the count as the programs print it.
inline std::string countText(long long n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Takes --entries=N (see takeEntryCount), then initialises Google Benchmark
// with medians of repeated runs, unless the command line sets them itself:
// one run's figure moves with whatever else the machine does, and a warm-up
// pays the first touch of the heap's pages before timing.
inline void initialize(int* argc, char** argv, int defaultEntries = 100000) {
    takeEntryCount(argc, argv, defaultEntries);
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
    benchmark::AddCustomContext("entries", countText(entryCount()));
}
}  // namespace bench
