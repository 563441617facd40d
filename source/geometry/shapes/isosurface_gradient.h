// What the searches of an isosurface and its copies have learnt about the function's gradient, and the advice on
// `max_gradient` and `evaluate` that follows from it.
#pragma once

#include <optional>

#include "function/function.h"

namespace corvel {

// The three numbers after `evaluate`, by which the gradient bound adapts while rendering.
struct GradientAdaptation {
    double floor = 0.0;        // above this the bound is lowered before each search
    double headroom = 0.0;     // the factor by which the bound must exceed a gradient that is met
    double attenuation = 0.0;  // the factor by which it is lowered
};

class IsosurfaceGradientInfo {
public:
    IsosurfaceGradientInfo(FunctionID function, double max_gradient, std::optional<GradientAdaptation> evaluate);
    IsosurfaceGradientInfo(const IsosurfaceGradientInfo&) = delete;
    IsosurfaceGradientInfo& operator=(const IsosurfaceGradientInfo&) = delete;

    // Gives the advice when the last copy goes at the end of a frame.
    ~IsosurfaceGradientInfo();

    void note_gradient(double gradient);

    // The adapting bound before and after a search that found a root.
    void note_adaptation(double before, double after);

private:
    void report_fixed_bound() const;
    void report_adaptation() const;

    FunctionID function_;
    double max_gradient_;
    std::optional<GradientAdaptation> evaluate_;

    double largest_gradient_ = 0.0;
    double largest_bound_ = 0.0;
    double largest_change_ = 0.0;
    double sum_of_bounds_ = 0.0;
    double adaptations_ = 0.0;
};

}  // namespace corvel
