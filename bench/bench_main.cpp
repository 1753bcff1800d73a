// The main of every benchmark program: it runs the benchmarks as Google Benchmark's own main
// does, and exits with status 1 when any of them missed its target. A benchmark reports a miss
// with SkipWithError, which Google Benchmark prints but does not turn into an exit status.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

namespace {

class MissCountingReporter final : public benchmark::ConsoleReporter {
  public:
    MissCountingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) ++misses;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    int misses = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MissCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.misses == 0 ? 0 : 1;
}
