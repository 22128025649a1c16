#include "engine/math/mathBase.h"

#include "engine/math/mathEval.h"

#include <cfloat>
#include <climits>
#include <cstdlib>

namespace RIR
{
namespace MATH
{

namespace detail
{
int runtimeRand()
{
    // glibc's generator spans 0..2^31-1; scale it onto 0..32767 so that both
    // ends of every range stay reachable.
    long long r = std::rand();
    return static_cast<int>(r * 32768LL / (static_cast<long long>(RAND_MAX) + 1LL));
}

void reseed(unsigned int seed)
{
    if (seed != 0)
        std::srand(seed);
}

namespace
{
double piDouble()
{
    return std::atan(1.0) * 4.0;
}

// The angle constants: double from the double pi, float from the float pi in
// float arithmetic, int the float row truncated (pi itself from the double).
template <class T> struct angleConstants;

template <> struct angleConstants<double>
{
    static double pi() { return piDouble(); }
    static double twoPi() { return piDouble() * 2.0; }
    static double halfPi() { return piDouble() * 0.5; }
    static double invPi() { return 1.0 / piDouble(); }
    static double invTwoPi() { return 1.0 / (piDouble() * 2.0); }
    static double degToRad() { return piDouble() / 180.0; }
    static double radToDeg() { return 180.0 / piDouble(); }
};

template <> struct angleConstants<float>
{
    static float pi() { return static_cast<float>(piDouble()); }
    static float twoPi() { return pi() * 2.0f; }
    static float halfPi() { return pi() * 0.5f; }
    static float invPi() { return 1.0f / pi(); }
    static float invTwoPi() { return 1.0f / (pi() * 2.0f); }
    static float degToRad() { return pi() / 180.0f; }
    static float radToDeg() { return 180.0f / pi(); }
};

template <> struct angleConstants<int>
{
    using F = angleConstants<float>;
    static int pi() { return static_cast<int>(piDouble()); }
    static int twoPi() { return static_cast<int>(F::twoPi()); }
    static int halfPi() { return static_cast<int>(F::halfPi()); }
    static int invPi() { return static_cast<int>(F::invPi()); }
    static int invTwoPi() { return static_cast<int>(F::invTwoPi()); }
    static int degToRad() { return static_cast<int>(F::degToRad()); }
    static int radToDeg() { return static_cast<int>(F::radToDeg()); }
};

template <class T> struct limitConstants;
template <> struct limitConstants<float>
{
    static float epsilon() { return FLT_EPSILON; }
    static float zeroTolerance() { return 1e-6f; }
    static float maxT() { return FLT_MAX; }
    static float minT() { return FLT_MIN; }
};
template <> struct limitConstants<double>
{
    static double epsilon() { return DBL_EPSILON; }
    static double zeroTolerance() { return 1e-8; }
    static double maxT() { return DBL_MAX; }
    static double minT() { return DBL_MIN; }
};
template <> struct limitConstants<int>
{
    static int epsilon() { return 0; }
    static int zeroTolerance() { return 0; }
    static int maxT() { return INT_MAX; }
    static int minT() { return INT_MIN; }
};
} // namespace
} // namespace detail

using detail::fromDouble;

template <class T> T mathBase<T>::EPSILON()
{
    return detail::limitConstants<T>::epsilon();
}
template <class T> T mathBase<T>::ZERO_TOLERANCE()
{
    return detail::limitConstants<T>::zeroTolerance();
}
template <class T> T mathBase<T>::MAX_T()
{
    return detail::limitConstants<T>::maxT();
}
template <class T> T mathBase<T>::MIN_T()
{
    return detail::limitConstants<T>::minT();
}
template <class T> T mathBase<T>::PI()
{
    return detail::angleConstants<T>::pi();
}
template <class T> T mathBase<T>::TWO_PI()
{
    return detail::angleConstants<T>::twoPi();
}
template <class T> T mathBase<T>::HALF_PI()
{
    return detail::angleConstants<T>::halfPi();
}
template <class T> T mathBase<T>::INV_PI()
{
    return detail::angleConstants<T>::invPi();
}
template <class T> T mathBase<T>::INV_TWO_PI()
{
    return detail::angleConstants<T>::invTwoPi();
}
template <class T> T mathBase<T>::DEG_TO_RAD()
{
    return detail::angleConstants<T>::degToRad();
}
template <class T> T mathBase<T>::RAD_TO_DEG()
{
    return detail::angleConstants<T>::radToDeg();
}

template <class T> T mathBase<T>::aCos(T x)
{
    if (x > T(-1) && x < T(1))
        return fromDouble<T>(std::acos(static_cast<double>(x)));
    if (x >= T(1))
        return T(0);
    return PI();
}

template <class T> T mathBase<T>::aSin(T x)
{
    if (x > T(-1) && x < T(1))
        return fromDouble<T>(std::asin(static_cast<double>(x)));
    if (x >= T(1))
        return HALF_PI();
    return -HALF_PI();
}

template <class T> T mathBase<T>::aTan(T x)
{
    return fromDouble<T>(std::atan(static_cast<double>(x)));
}
template <class T> T mathBase<T>::aTan2(T y, T x)
{
    return detail::evalAtan2(y, x);
}
template <class T> T mathBase<T>::ceil(T x)
{
    return fromDouble<T>(std::ceil(static_cast<double>(x)));
}
template <class T> T mathBase<T>::floor(T x)
{
    return fromDouble<T>(std::floor(static_cast<double>(x)));
}
template <class T> T mathBase<T>::cos(T angle)
{
    return detail::evalCos(angle);
}
template <class T> T mathBase<T>::sin(T angle)
{
    return detail::evalSin(angle);
}
template <class T> T mathBase<T>::tan(T angle)
{
    return detail::evalTan(angle);
}
template <class T> T mathBase<T>::exp(T x)
{
    return fromDouble<T>(std::exp(static_cast<double>(x)));
}
template <class T> T mathBase<T>::log(T x)
{
    return fromDouble<T>(std::log(static_cast<double>(x)));
}
template <class T> T mathBase<T>::sqrt(T x)
{
    return detail::evalSqrt(x);
}

template <class T> T mathBase<T>::invSqrt(T x)
{
    // The int form divides by the truncated root; a root of 0 gives 0.
    return detail::divide<T>(T(1), detail::evalSqrt(x));
}

template <class T> T mathBase<T>::fMod(T x, T y)
{
    if constexpr (std::is_integral<T>::value)
    {
        if (y == 0)
            return 0;
    }
    return fromDouble<T>(std::fmod(static_cast<double>(x), static_cast<double>(y)));
}

template <class T> T mathBase<T>::pow(T base, T exponent)
{
    return fromDouble<T>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

template <class T> T mathBase<T>::fAbs(T x)
{
    return detail::evalAbs(x);
}

template <class T> T mathBase<T>::sqr(T x)
{
    if constexpr (std::is_integral<T>::value)
        // The 32-bit product, wrapping on overflow.
        return static_cast<T>(static_cast<unsigned int>(x) * static_cast<unsigned int>(x));
    else
        return x * x;
}

template <class T> T mathBase<T>::sign(T x)
{
    if (x > T(0))
        return T(1);
    if (x < T(0))
        return T(-1);
    return T(0);
}

template <class T> T mathBase<T>::roundOff(T x)
{
    if constexpr (std::is_integral<T>::value)
        return x;
    else
    {
        const T bound = static_cast<T>(0.0001);
        if (-bound < x && x < bound)
            return T(0);
        return x;
    }
}

template <class T> T mathBase<T>::unitRandom(unsigned int seed)
{
    detail::reseed(seed);
    return fromDouble<T>(detail::runtimeRand() / 32767.0);
}

template <class T> T mathBase<T>::symmetricRandom(unsigned int seed)
{
    detail::reseed(seed);
    return fromDouble<T>((detail::runtimeRand() / 32767.0) * 2.0 - 1.0);
}

template <class T> T mathBase<T>::intervalRandom(T min, T max, unsigned int seed)
{
    detail::reseed(seed);
    const T u = fromDouble<T>(detail::runtimeRand() / 32767.0);
    return u * (max - min) + min;
}

template class mathBase<int>;
template class mathBase<float>;
template class mathBase<double>;

} // namespace MATH
} // namespace RIR
