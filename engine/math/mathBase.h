// Scalar constants and helpers of the math kernel, for int, float and double.
#pragma once

namespace RIR
{
namespace MATH
{

// All members are static; the constants are computed on every call. Float
// helpers evaluate through the double-precision runtime functions and round
// the result to float; int helpers truncate the double result toward zero.
template <class T> class mathBase
{
public:
    mathBase& operator=(const mathBase&) { return *this; }

    // Constants.
    static T EPSILON();
    static T ZERO_TOLERANCE();
    static T MAX_T();
    // Smallest positive normal value for float and double, most negative value for int.
    static T MIN_T();
    static T PI();
    static T TWO_PI();
    static T HALF_PI();
    static T INV_PI();
    static T INV_TWO_PI();
    static T DEG_TO_RAD();
    static T RAD_TO_DEG();

    // Arc cosine and arc sine clamped to their domain (not-a-number gives PI, -HALF_PI).
    static T aCos(T x);
    static T aSin(T x);
    static T aTan(T x);
    static T aTan2(T y, T x);
    static T ceil(T x);
    static T floor(T x);
    static T cos(T angle);
    static T sin(T angle);
    static T tan(T angle);
    static T exp(T x);
    static T log(T x);
    static T sqrt(T x);
    // Exact reciprocal of the square root; 0 gives +infinity.
    static T invSqrt(T x);
    static T fMod(T x, T y);
    static T pow(T base, T exponent);
    static T fAbs(T x);
    static T sqr(T x);
    // 1, -1, or 0 for zero and not-a-number.
    static T sign(T x);
    // 0 when strictly between -0.0001 and 0.0001, otherwise x.
    static T roundOff(T x);

    // Random values from the runtime generator; a nonzero seed restarts its sequence first.
    static T unitRandom(unsigned int seed);
    static T symmetricRandom(unsigned int seed);
    static T intervalRandom(T min, T max, unsigned int seed);
};

namespace detail
{
// One draw of the runtime generator scaled to 0..32767, the range every
// seeded helper of the kernel is defined over.
int runtimeRand();
// Reseeds the runtime generator when seed is not 0.
void reseed(unsigned int seed);
} // namespace detail

extern template class mathBase<int>;
extern template class mathBase<float>;
extern template class mathBase<double>;

} // namespace MATH
} // namespace RIR
