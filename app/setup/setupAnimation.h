// The set-up animation: a play panel and, per arch, the nodes it plays one after the other (node 0 the
// starting position, node i layer i of the arch). Each frame the arch's shown model is blended vertex
// by vertex between the nodes of the current transition and each tooth's placement is interpolated
// between the two layers about its crown's centre. The set-up toolbar plays stage models, the
// teeth-position step the gingiva of each layer; both hold one.
#pragma once

#include "common/wizard/gAnimation.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class applicationInterface;
class vsLayerDescriptor;

class setupAnimation
{
public:
    static constexpr unsigned ARCHES = 2;
    static constexpr unsigned TOOTH_COUNT = 16;
    using matrix4 = RIR::MATH::matrix4<float>;
    using point3 = RIR::MATH::point3<float>;

    // One position the animation passes: its mesh, which node it is, the layer it shows (null for the
    // starting position), the time-line stage it was read from (its place in the stage list), and the tooth
    // placements the last frame computed for the transition that starts at it (by tooth position).
    struct node
    {
        node() { toothMatrices.fill(matrix4::IDENTITY()); }
        RIR::MESH::EDITING::editMeshNode mesh;
        std::uint64_t index = 0;
        const vsLayerDescriptor* layer = nullptr;
        std::uint64_t stageIndex = 0;
        std::array<matrix4, TOOTH_COUNT> toothMatrices;
    };
    // What a frame plays one arch on: the shown model whose vertices follow the nodes, and the centre
    // of each tooth position's crown, about which the tooth turns.
    struct archView
    {
        RIR::MESH::EDITING::editMeshNode* model = nullptr;
        std::array<point3, TOOTH_COUNT> centres{};
    };

    setupAnimation() = default;
    setupAnimation(const setupAnimation&) = delete;
    setupAnimation& operator=(const setupAnimation&) = delete;

    // The panel stopped (its playing flag false), every node freed, both segments 0.
    void reset();
    bool isPlaying() const { return panel.started.cV(); }
    // The panel advanced; while it plays, play at its loop count and fraction.
    void render(const std::array<archView, ARCHES>& views);
    // Each arch with n >= 2 nodes plays transition s = loop modulo (n - 1), between nodes s and s + 1
    // at fraction t, and keeps s as its segment; the arches wrap independently.
    void play(const std::array<archView, ARCHES>& views, std::uint64_t loop, float t);
    // One transition: nothing unless the two node meshes and the model hold equal vertex and face
    // counts, none of them 0 (false); otherwise the tooth placements go to from's matrices and the
    // model's vertices become the blend of the two meshes' (true).
    static bool playTransition(node& from, const node& to, const archView& view, float t);
    // The tooth matrices at position p of the node's layer (identity for the starting position).
    static matrix4 layerMatrix(const node& n, unsigned p);
    // The arch's node playing now (the first of its current transition); null without nodes.
    const node* currentNode(unsigned arch) const;
    // The program's "PLAY_ANIMATION_STARTED", which the enable rules read (nothing without the
    // program's state manager).
    static void publishPlaying(applicationInterface* app, bool playing);

    gAnimation panel;
    std::array<std::vector<std::unique_ptr<node>>, ARCHES> nodes;
    std::array<std::uint64_t, ARCHES> segments{};
};
