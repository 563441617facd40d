// The inverse chi-square distribution, which turns a confidence into a variance threshold, and the inverse hyperbolic
// functions of the scene language.
#pragma once

namespace corvel {

// The x that a chi-square variable exceeds with probability y. Fatal for y outside [0, 1] or under one degree of
// freedom.
double chdtri(double degrees_of_freedom, double y);

// These return 0 outside their domains.
double vm_asinh(double x);
double vm_acosh(double x);
double vm_atanh(double x);

}  // namespace corvel
