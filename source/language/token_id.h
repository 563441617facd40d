// The kinds of token of the scene language. A reserved word's id is its spelling in CamelCase; the words that have two
// spellings go by the British one.
#pragma once

#include <cstdint>

namespace corvel {

// clang-format off
enum class TokenId : std::uint16_t {
    // Three groups of words are each closed by the id that stands for the whole group.
    Abs, Acos, Acosh, Asc, Asin, Asinh, Atan, Atan2, Atanh, Ceil, Clock, ClockDelta, ClockOn, Cos, Cosh, Defined,
    Degrees, DimensionSize, Dimensions, Div, Exp, False, FileExists, FinalClock, FinalFrame, Floor, FrameNumber,
    ImageHeight, ImageWidth, InitialClock, InitialFrame, Inside, Int, Ln, Log, Max, Min, Mod, No, Off, On, Pi, Pow,
    Prod, Radians, Rand, Seed, Select, Sin, Sinh, Sqrt, Strcmp, Strlen, Sum, Tan, Tanh, True, Val, Vdot, Version,
    // FloatIdentifier and FloatConstant stand before the closing id, so declared floats and
    // literals share one category with the functions, and a parser can recognise them all by
    // testing a single id.
    Vlength, Yes, FloatIdentifier, FloatConstant,
    // Token_Category turns every id up to this one into this one. A new word that is to count as a
    // float belongs above this line, in any position.
    FloatFunction,

    // Ids from here to VectorFunction fail the first comparison in Token_Category and pass the
    // second. Moving one of them above FloatFunction would change its category to float for every
    // parser that looks at the category.
    MaxExtent, MinExtent, Trace, VaxisRotate, Vcross, Vnormalize, Vrotate, Vturbulence, X, Y, Z, VectorIdentifier,
    VectorFunction,

    // Rgb, for example, lies after VectorFunction and before ColourKeyword, so its category is
    // ColourKeyword. Colour is not in this group; it stands among the other reserved words and is
    // its own category.
    Alpha, Blue, Filter, Gray, Green, Red, Rgb, Rgbf, Rgbft, Rgbt, Transmit,
    // The last id that Token_Category replaces. Words declared after it can be added or reordered
    // without affecting any category.
    ColourKeyword,

    // The other reserved words.
    AaLevel, AaThreshold, Absorption, Accuracy, Adaptive, AdcBailout, Agate, AgateTurb, All, AllIntersections, Altitude,
    AlwaysSample, Ambient, AmbientLight, Angle, Aperture, Append, ArcAngle, AreaLight, Array, Ascii, AssumedGamma,
    Autostop, Average, BSpline, Background, BezierSpline, BicubicPatch, BlackHole, Blob, BlurSamples, BoundedBy, Box,
    Boxed, Bozo, Break, Brick, BrickSize, Brightness, Brilliance, BumpMap, BumpSize, Bumps, Camera, Case, Caustics,
    Cells, Charset, Checker, Chr, Circular, ClippedBy, Collect, Colour, ColourMap, Component, Composite, Concat, Cone,
    Confidence, ConicSweep, ConserveEnergy, ContainedBy, Control0, Control1, Coords, Count, Crackle, Crand, CrossEyed,
    Cube, Cubic, CubicSpline, CubicWave, CutawayTextures, Cylinder, Cylindrical, Debug, Declare, Default, Density,
    DensityFile, DensityMap, Dents, Df3, Difference, Diffuse, Direction, Disc, Dispersion, DispersionSamples, DistExp,
    Distance, DistanceMaximum, DoubleIlluminate, Eccentricity, Else, Emission, End, Error, ErrorBound, Evaluate,
    ExpandThresholds, Exponent, Exterior, Extinction, FaceIndices, Facets, FadeColour, FadeDistance, FadePower, Falloff,
    FalloffAngle, Fclose, Finish, Fisheye, Flatness, Flip, FocalPoint, Fog, FogAlt, FogOffset, FogType, Fopen, Form,
    Frequency, Fresnel, Function, Gather, Gif, GlobalLights, GlobalSettings, Gradient, Granite, GrayThreshold,
    HeightField, Hexagon, HfGray16, Hierarchy, Hollow, Hypercomplex, If, Ifdef, Iff, Ifndef, ImageMap, ImagePattern,
    Include, InsideVector, Interior, InteriorTexture, Internal, Interpolate, Intersection, Intervals, Inverse, Ior,
    Irid, IridWavelength, Isosurface, Jitter, Jpeg, Julia, JuliaFractal, Lambda, Lathe, Leopard, LightGroup,
    LightSource, LinearSpline, LinearSweep, LoadFile, Local, Location, LookAt, LooksLike, LowErrorFactor, Macro, Magnet,
    MajorRadius, Mandel, MapType, Marble, Material, MaterialMap, Matrix, MaxGradient, MaxIntersections, MaxIteration,
    MaxSample, MaxTrace, MaxTraceLevel, Media, MediaAttenuation, MediaInteraction, Merge, Mesh, Mesh2, Metallic, Method,
    Metric, MinimumReuse, Mortar, NaturalSpline, NearestCount, NoBumpScale, NoImage, NoReflection, NoShadow,
    NoiseGenerator, Normal, NormalIndices, NormalMap, NormalVectors, NumberOfWaves, Object, Octaves, Offset, Omega,
    Omnimax, Once, Onion, Open, Orient, Orientation, Orthographic, Panoramic, Parallel, Parametric, PassThrough,
    Pattern, Perspective, Pgm, Phase, Phong, PhongSize, Photons, Pigment, PigmentMap, PigmentPattern, Planar, Plane,
    Png, PointAt, Poly, PolyWave, Polygon, Pot, Ppm, Precision, Precompute, PretraceEnd, PretraceStart, Prism,
    ProjectedThrough, Pwr, QuadraticSpline, Quadric, Quartic, Quaternion, QuickColour, Quilted, Radial, Radiosity,
    Radius, Rainbow, RampWave, Range, Ratio, Read, Reciprocal, RecursionLimit, Reflection, ReflectionExponent,
    Refraction, Render, Repeat, Right, Ripples, Rotate, Roughness, Samples, SaveFile, Scale, ScallopWave, Scattering,
    ScreenWidth, Shadowless, SineWave, Size, Sky, SkySphere, Slice, Slope, SlopeMap, Smooth, SmoothTriangle, Solid, Sor,
    Spacing, Specular, Sphere, SphereSweep, Spherical, Spiral1, Spiral2, Spline, SplitUnion, Spotlight, Spotted, Sqr,
    // Str, Strlwr, Strupr and Substr belong to no group, like Chr, Concat and Vstr, so category
    // and word are the same for them. Strcmp and Strlen, by contrast, are in the float group.
    Statistics, Steps, StereoBase, Str, Strength, Strlwr, Strupr, Sturm, Substr, Superellipsoid, Switch, Sys, T, Target,
    Text, Texture, TextureList, TextureMap, Tga, Thickness, Threshold, Tiff, Tightness, Tile2, Tiles, Tolerance,
    Toroidal, Torus, Transform, Translate, Triangle, TriangleWave, Ttf, TurbDepth, Turbulence, Type, U, USteps,
    UltraWideAngle, Undef, Union, Up, UseAlpha, UseColour, UseIndex, Utf8, UvIndices, UvMapping, UvVectors, V, VSteps,
    Variance, VertexVectors, Vstr, Warning, Warp, WaterLevel, Waves, While, Width, WindowDistance, Wood, Wrinkles,
    Write,

    // Punctuation.
    Ampersand, AtSign, BackQuote, Backslash, Bar, Colon, Comma, Minus, Dollar, Equals, Exclamation, Hash, Caret,
    LeftAngle, LeftBrace, LeftParen, LeftBracket, Percent, Plus, Question, RightAngle, RightBrace, RightParen,
    RightBracket, Semicolon, Apostrophe, Slash, Star, Tilde, GreaterOrEqual, LessOrEqual, NotEqual, Period,

    // The other kinds of identifier.
    ArrayIdentifier, CameraIdentifier, ColourIdentifier, ColourMapIdentifier, DensityIdentifier, DensityMapIdentifier,
    EmptyArray, FileIdentifier, FinishIdentifier, FogIdentifier, FunctionIdentifier, InteriorIdentifier,
    // Scan_Token invokes the macro as soon as it meets MacroIdentifier, unless directives are held
    // back, so only then does a parser get to see this id.
    MacroIdentifier, MaterialIdentifier, MediaIdentifier, NormalIdentifier, NormalMapIdentifier, ObjectIdentifier,
    PigmentIdentifier, PigmentMapIdentifier, RainbowIdentifier, SkySphereIdentifier, SlopeMapIdentifier,
    // Identifiers in this list are their own category, unlike FloatIdentifier and
    // VectorIdentifier, which fall under the function groups above.
    SplineIdentifier, StringIdentifier, TextureIdentifier, TextureMapIdentifier, TransformIdentifier,
    // UndeclaredIdentifier is also the initial word of a Name, and so marks every name that is not
    // reserved until a binding resolves it.
    UndeclaredIdentifier, UvVectorIdentifier, Vector4Identifier, VectorFunctionIdentifier,

    StringLiteral,
    // The initial id of a Token. The ends of include files are passed inside the stream, so
    // parsers meet this id only at the end of the scene itself.
    EndOfFile,
};
// clang-format on

// The group that a word belongs to, or the word itself when it is in none.
constexpr TokenId Token_Category(TokenId word) {
    // The comparisons test upper bounds only and must stay in ascending order: Vcross is also
    // below ColourKeyword and would be taken for a colour word if that test came first.
    if (word <= TokenId::FloatFunction) return TokenId::FloatFunction;
    if (word <= TokenId::VectorFunction) return TokenId::VectorFunction;
    if (word <= TokenId::ColourKeyword) return TokenId::ColourKeyword;
    return word;
}

}  // namespace corvel
