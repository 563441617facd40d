/*
 * Collects how steep an isosurface's function proved to be along the rays, and on shutdown warns
 * when the user's settings do not fit it. Searches feed in the measured gradients and, under
 * `evaluate`, the adapted bounds. The destructor then judges either the fixed bound or the
 * parameters of `evaluate`.
 */
#include "geometry/shapes/isosurface_gradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/engine_stage.h"
#include "base/messages.h"
#include "math/numeric.h"
#include "options/render_options.h"

namespace corvel {

IsosurfaceGradientInfo::IsosurfaceGradientInfo(FunctionID function, double max_gradient,
                                               std::optional<GradientAdaptation> evaluate)
    : function_(std::move(function)), max_gradient_(max_gradient), evaluate_(evaluate) {}

IsosurfaceGradientInfo::~IsosurfaceGradientInfo() {
    // Objects that go away at any other stage do so without a report.
    if (engine_stage != STAGE_SHUTDOWN) return;
    if (evaluate_) {
        report_adaptation();
    } else {
        report_fixed_bound();
    }
}

void IsosurfaceGradientInfo::note_gradient(double gradient) {
    largest_gradient_ = std::max(largest_gradient_, gradient);
}

void IsosurfaceGradientInfo::note_adaptation(double before, double after) {
    largest_change_ = std::max(largest_change_, std::abs(after - before));
    largest_bound_ = std::max(largest_bound_, after);
    // The sum and the count are kept for the average in report_adaptation.
    sum_of_bounds_ += after;
    adaptations_ += 1.0;
}

void IsosurfaceGradientInfo::report_fixed_bound() const {
    // With nothing measured there is nothing to compare, and the ratio would divide by zero.
    if (max_gradient_ <= epsilon || largest_gradient_ <= epsilon) return;
    const double ratio = max_gradient_ / largest_gradient_;
    const double excess = max_gradient_ - largest_gradient_;
    // Both the ratio and the difference must be off: 4 set against 5 found gives 0.8 and -1, which
    // warns, while 20 against 21 does not.
    const bool far_too_low = ratio <= 0.9 && excess <= -0.5;
    // Below 10 a smaller shortfall is enough: 1.1 set against 1.3 found differs by only 0.2 but
    // warns.
    const bool low_for_a_small_bound = (ratio <= 0.95 || excess <= -0.1) && max_gradient_ < 10.0;
    // 5 set against 3 found counts as too high, but 100 against 95 does not, being only about 5
    // percent above.
    const bool needlessly_high = excess >= 10.0 || (ratio >= 1.1 && excess >= 0.5);

    const FunctionSignature& source = Function_Signature(function_);
    if (far_too_low || low_for_a_small_bound) {
        Report_Warning_At(0, source.file.c_str(), source.line,
                          "The maximum gradient found was %0.3f, but max_gradient of the\n"
                          "isosurface was set to %0.3f. The isosurface may contain holes!\n"
                          "Adjust max_gradient to get a proper rendering of the isosurface.",
                          largest_gradient_, max_gradient_);
    } else if (needlessly_high) {
        Report_Warning_At(0, source.file.c_str(), source.line,
                          "The maximum gradient found was %0.3f, but max_gradient of\n"
                          "the isosurface was set to %0.3f. Adjust max_gradient to\n"
                          "get a faster rendering of the isosurface.",
                          largest_gradient_, max_gradient_);
    }
}

void IsosurfaceGradientInfo::report_adaptation() const {
    // This is the ratio between the largest bound and that bound less the largest change: 10 and 2
    // give 1.25. The epsilon covers a change as large as the bound itself.
    const double needed_headroom = largest_bound_ / std::max(largest_bound_ - largest_change_, epsilon);
    // With the same numbers a headroom of 1.2 stays silent and one of 1.3 warns, as does a floor
    // above 10.
    if (evaluate_->floor <= largest_bound_ && evaluate_->headroom <= needed_headroom) return;

    const FunctionSignature& source = Function_Signature(function_);
    Report_Warning_At(0, source.file.c_str(), source.line,
                      "Evaluate found a maximum gradient of %0.3f and an average\n"
                      "gradient of %0.3f. The maximum gradient variation was %0.3f.\n",
                      largest_bound_, sum_of_bounds_ / std::max(adaptations_, 1.0), largest_change_);
    if (!options.verbose) return;
    // The ratio is zero when the largest bound is, and the limit keeps the reciprocal below
    // finite. A headroom of 1.25 suggests 0.8 as the third parameter.
    const double headroom = std::max(needed_headroom, 1.0);
    Report_Debug(
        "It is recommended to adjust the parameters of 'evaluate' to:\n"
        "First parameter less than %0.3f\n"
        "Second parameter less than %0.3f and greater than 1.0\n"
        "Third parameter greater than %0.3f and less than 1.0\n",
        largest_bound_, headroom, 1.0 / headroom);
}

}  // namespace corvel
