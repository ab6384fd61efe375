#pragma once
// Measuring helpers of the benchmarks.
#include <QtGlobal>
#include <algorithm>
#include <ctime>
#include <vector>

namespace wk::bench {

// The middle value (the upper of the two for an even count); 0 for none.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The machine is shared: the thread's processor time (the embedded engine
// works in the calling thread) is what a step costs, whatever else runs.
class Uhr {
public:
    void start() { start_ = jetzt(); }
    qint64 nsecsElapsed() const { return jetzt() - start_; }

private:
    static qint64 jetzt()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 start_ = 0;
};

} // namespace wk::bench
