// The statistics of the balance report: intervals for win rates and chi-square tests of
// observed counts against the odds the rules give, or of one side against the other.
#pragma once

#include <vector>

namespace stats {

struct Interval {
    double low, high;
};

// The 95% Wilson score interval of `successes` in `trials` (z = 1.959964); [0, 1] when
// there are no trials.
Interval wilson(long successes, long trials, double z = 1.959963984540054);

// The regularized upper incomplete gamma function Q(a, x), a > 0, x >= 0.
double upperGamma(double a, double x);
// P(X >= statistic) for X chi-square with df degrees of freedom; 1 when df < 1.
double chiSquareP(double statistic, int df);

struct Test {
    double statistic = 0;
    int df = 0;
    double p = 1;
    long n = 0;  // observations counted
};

// Goodness of fit of observed counts to the probabilities (which sum to 1). Cells with
// probability 0 must be empty (a count there makes the statistic infinite, p 0); the
// degrees of freedom are the cells with probability above 0, less one.
Test goodnessOfFit(const std::vector<long>& observed, const std::vector<double>& probabilities);

// Homogeneity of two rows of counts over the same cells (a 2 x k contingency table):
// columns empty in both rows are left out; df = (columns used - 1).
Test homogeneity(const std::vector<long>& a, const std::vector<long>& b);

// The p-th quantile (0..1) of values by the nearest-rank rule; 0 for no values.
double quantile(std::vector<double> values, double p);

}  // namespace stats
