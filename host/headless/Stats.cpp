/*
 * Turns counts into intervals, p-values and quantiles, with no state kept between calls. Both
 * chi-square tests sum squared gaps over expected counts, then hand the statistic and its degrees
 * of freedom to chiSquareP, which halves them for upperGamma. That picks a series or a continued
 * fraction by the size of x. Tests with nothing to compare keep the defaults of Test, p 1 among
 * them.
 */
#include "host/headless/Stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stats {

Interval wilson(long successes, long trials, double z)
{
    if (trials <= 0) return {0, 1};
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // Rounding can push a bound just outside 0..1. For 0 of 10, centre and half are both about
    // 0.139, giving about [0, 0.278].
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

namespace {

// P(a, x) by its series, for x < a + 1.
double lowerSeries(double a, double x)
{
    double term = 1 / a, sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
    }
    // The factor is built from logarithms because x^a and gamma(a) overflow separately for large
    // a.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz), for x >= a + 1.
double upperFraction(double a, double x)
{
    const double tiny = 1e-300;
    // c starts huge to stand for infinity, so the first c is practically b.
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double upperGamma(double a, double x)
{
    if (x <= 0) return 1;
    if (std::isinf(x)) return 0;
    // Each expansion converges quickly on its own side of a + 1; the series yields P, hence the
    // complement.
    return x < a + 1 ? 1 - lowerSeries(a, x) : upperFraction(a, x);
}

double chiSquareP(double statistic, int df)
{
    if (df < 1) return 1;
    return upperGamma(df / 2.0, statistic / 2.0);
}

Test goodnessOfFit(const std::vector<long>& observed, const std::vector<double>& probabilities)
{
    Test t;
    const size_t k = std::min(observed.size(), probabilities.size());
    for (size_t i = 0; i < k; ++i) t.n += observed[i];
    if (t.n == 0) return t;
    int cells = 0;
    for (size_t i = 0; i < k; ++i) {
        const double expected = probabilities[i] * static_cast<double>(t.n);
        if (probabilities[i] <= 0) {
            if (observed[i] > 0) t.statistic = std::numeric_limits<double>::infinity();
            continue;
        }
        ++cells;
        const double d = static_cast<double>(observed[i]) - expected;
        t.statistic += d * d / expected;
    }
    t.df = cells - 1;
    // Infinity is tested here because chiSquareP returns 1 for df 0: counts {9, 1} against {1, 0}
    // must give p 0.
    t.p = std::isinf(t.statistic) ? 0 : chiSquareP(t.statistic, t.df);
    return t;
}

Test homogeneity(const std::vector<long>& a, const std::vector<long>& b)
{
    Test t;
    const size_t k = std::min(a.size(), b.size());
    long na = 0, nb = 0;
    for (size_t i = 0; i < k; ++i) {
        na += a[i];
        nb += b[i];
    }
    t.n = na + nb;
    if (na == 0 || nb == 0) return t;
    int columns = 0;
    for (size_t i = 0; i < k; ++i) {
        const double column = static_cast<double>(a[i] + b[i]);
        if (column == 0) continue;
        ++columns;
        // Rows {30, 10} and {10, 30} expect 20 in each cell, so the statistic is 4 * 100 / 20 = 20
        // with df 1.
        const double ea = column * na / t.n, eb = column * nb / t.n;
        t.statistic += (a[i] - ea) * (a[i] - ea) / ea + (b[i] - eb) * (b[i] - eb) / eb;
    }
    t.df = columns - 1;
    t.p = chiSquareP(t.statistic, t.df);
    return t;
}

double quantile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Ten values at p 0.95 give rank ceil(9.5) = 10, the largest; p 0 gives rank 0, raised to 1.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    if (rank < 1) rank = 1;
    if (rank > values.size()) rank = values.size();
    return values[rank - 1];
}

}  // namespace stats
