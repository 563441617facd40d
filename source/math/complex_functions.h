// Elementary functions of a complex variable, for the hypercomplex Julia fractals. The inverse functions are built
// from their logarithmic forms; <complex> picks other branches, which would change the fractals' shapes.
// At a singular point the result is not finite.
#pragma once

namespace corvel {

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

Complex Complex_Exp(Complex z);
Complex Complex_Ln(Complex z);
Complex Complex_Sin(Complex z);
Complex Complex_Asin(Complex z);
Complex Complex_Cos(Complex z);
Complex Complex_Acos(Complex z);
Complex Complex_Tan(Complex z);
Complex Complex_Atan(Complex z);
Complex Complex_Sinh(Complex z);
Complex Complex_Asinh(Complex z);
Complex Complex_Cosh(Complex z);
Complex Complex_Acosh(Complex z);
Complex Complex_Tanh(Complex z);
Complex Complex_Atanh(Complex z);
Complex Complex_Pwr(Complex z, Complex exponent);

}  // namespace corvel
