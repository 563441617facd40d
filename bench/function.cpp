// The yardstick for function.kyt: the same sum, compiled. The argument is the number of calls.

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double field(double x, double y, double z) {
    return (x * x + y * y + z * z + 0.84) * (x * y - z) - 4 * (x * x + z * z) + std::sqrt(y * y + 1) / (x + 3);
}

}  // namespace

int main(int argc, char** argv) {
    // A shape calls its function point by point, so the compiler must not merge the calls into one loop.
    double (*const volatile function)(double, double, double) = field;
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    double total = 0.0;
    for (long i = 1; i <= count; ++i) total += function(static_cast<double>(i), 0.5, 0.25);
    std::printf("Total %.0f\n", total);
}
