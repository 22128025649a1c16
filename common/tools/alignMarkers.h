// The numbered points of one side of a point-pair alignment: sixteen slots, a point marked near a set
// one (within REMOVE_DISTANCE) unsets it, any other takes the first free slot or, with all slots in
// use, overwrites them in turn. The k-th set point of one side pairs with the k-th set point of the
// other; with equally many on both sides, at least three not on one line, the rigid fit of the pairs is
// the match.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/point3.h"

#include <array>
#include <vector>

class alignMarkers
{
public:
    static constexpr unsigned COUNT = 16;
    static constexpr float REMOVE_DISTANCE = 1.0f;
    static constexpr unsigned MIN_PAIRS = 3;

    enum PICK_RESULT
    {
        PICK_REMOVED,
        PICK_PLACED,
    };

    alignMarkers();

    // A point marked on the model: the nearest set marker (the first slot of equally near ones) within
    // REMOVE_DISTANCE is unset; otherwise the point is placed. slot receives the slot that changed.
    PICK_RESULT pick(const RIR::MATH::point3<float>& hit, unsigned& slot);
    bool isSet(unsigned slot) const;
    const RIR::MATH::point3<float>& position(unsigned slot) const { return positions[slot]; }
    // Every slot unset; the overwrite turn is kept.
    void unsetAll();
    // The positions of the set markers in slot order.
    std::vector<RIR::MATH::point3<float>> setPositions() const;
    unsigned getNextMarker() const { return nextMarker; }

    // Below this area (square millimetres) three markers are collinear or coincident: they fix no pose.
    static constexpr float MIN_TRIANGLE_AREA = 0.01f;

    enum PAIR_RESULT
    {
        PAIR_INCOMPLETE, // fewer than MIN_PAIRS, or unequal counts: nothing to fit yet
        PAIR_DEGENERATE, // the markers of a side lie on one line or one point
        PAIR_FITTED,
    };

    // The match of moving onto fixed: when both sides hold the same number of markers, at least
    // MIN_PAIRS, and each side spans a triangle, match becomes the rigid transform taking the moving
    // points onto their fixed partners (PAIR_FITTED); otherwise match is left as it was.
    static PAIR_RESULT pair(const alignMarkers& fixed, const alignMarkers& moving, RIR::MATH::matrix4<float>& match);
    // True when no three of the points span a triangle of MIN_TRIANGLE_AREA: the first point, the one
    // farthest from it and the one farthest from the line through both give the widest triangle.
    static bool isDegenerate(const std::vector<RIR::MATH::point3<float>>& points);

private:
    std::array<RIR::MATH::point3<float>, COUNT> positions;
    unsigned nextMarker = 0;
};
