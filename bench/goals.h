// What a benchmark aims at: each of its figures against a limit. The label names the goals; a
// figure over its limit is flagged "over goal" with the figure, first in the label, so that a
// miss stands out in the report.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace talvo::bench {

class Goals {
  public:
    // `figure` should be at most `limit`, both in `unit` (empty for plain numbers).
    Goals& atMost(std::string name, double figure, double limit, std::string unit = {}) {
        goals_.push_back({std::move(name), figure, limit, std::move(unit)});
        return *this;
    }

    void report(benchmark::State& state) const {
        std::string over, met;
        for (const Goal& g : goals_) {
            std::string& to = g.figure > g.limit ? over : met;
            if (!to.empty()) to += ", ";
            to += g.figure > g.limit ? g.name + " " + number(g.figure, g.unit) + " > "
                                     : g.name + " <= ";
            to += number(g.limit, g.unit);
        }
        std::string label;
        if (!over.empty()) label = "over goal: " + over;
        if (!met.empty()) label += (label.empty() ? "goal met: " : "; goal met: ") + met;
        state.SetLabel(label);
    }

  private:
    struct Goal {
        std::string name;
        double figure, limit;
        std::string unit;
    };

    static std::string number(double v, const std::string& unit) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v >= 1e4 ? "%.0f" : "%.4g", v);
        return unit.empty() ? buf : std::string(buf) + " " + unit;
    }

    std::vector<Goal> goals_;
};

// The real time per iteration of a benchmark's loop, for its goal (the library's own figure is
// not readable inside the benchmark): made right before the loop, read right after it.
class LoopClock {
  public:
    double msPerIteration(const benchmark::State& state) const {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
                .count();
        return ms / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
    double usPerIteration(const benchmark::State& state) const {
        return msPerIteration(state) * 1000;
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The median of `v` (the mean of the two middle values for an even count); 0 when empty.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace talvo::bench
