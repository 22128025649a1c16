// What the plain vector records point2, point3 and point4 share: the component-wise sums and
// scalings, normalising, and the ordering by raw bytes.
#pragma once

#include "engine/math/mathEval.h"

#include <cstring>

namespace RIR
{
namespace MATH
{
namespace detail
{

// Base of a record V of N components of T and nothing else; V provides length(). Defined
// here, so that the hot small operations are inlined where they are used.
template <class V, class T, int N> class vectorRecord
{
    T* c() { return &static_cast<V*>(this)->x; }
    V& self() { return *static_cast<V*>(this); }
    static int compare(const V& a, const V& b) { return std::memcmp(&a, &b, sizeof(V)); }

public:
    V& operator+=(const V& v)
    {
        for (int i = 0; i < N; ++i)
            c()[i] += (&v.x)[i];
        return self();
    }
    V& operator-=(const V& v)
    {
        for (int i = 0; i < N; ++i)
            c()[i] -= (&v.x)[i];
        return self();
    }
    V& operator+=(T s)
    {
        for (int i = 0; i < N; ++i)
            c()[i] += s;
        return self();
    }
    V& operator-=(T s)
    {
        for (int i = 0; i < N; ++i)
            c()[i] -= s;
        return self();
    }
    V& operator*=(T s)
    {
        for (int i = 0; i < N; ++i)
            c()[i] *= s;
        return self();
    }
    // Unit length when the length is above 0, otherwise the zero vector; the components are
    // multiplied by the reciprocal of the length.
    V& normalize()
    {
        const T len = self().length();
        const T r = len > T(0) ? reciprocal(len) : T(0);
        for (int i = 0; i < N; ++i)
            c()[i] = len > T(0) ? c()[i] * r : T(0);
        return self();
    }

    // Comparisons of the raw bytes, not of the values.
    friend bool operator==(const V& a, const V& b) { return compare(a, b) == 0; }
    friend bool operator!=(const V& a, const V& b) { return compare(a, b) != 0; }
    friend bool operator<(const V& a, const V& b) { return compare(a, b) < 0; }
    friend bool operator<=(const V& a, const V& b) { return compare(a, b) <= 0; }
    friend bool operator>(const V& a, const V& b) { return compare(a, b) > 0; }
    friend bool operator>=(const V& a, const V& b) { return compare(a, b) >= 0; }
};

} // namespace detail
} // namespace MATH
} // namespace RIR
