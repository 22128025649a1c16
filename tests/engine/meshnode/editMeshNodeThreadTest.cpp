#include "nodeFixtures.h"

#include "engine/renderer/renderingContext.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using RIR::MESH::EDITING::editMeshNode;

// A worker moves every vertex under the node's mutex while the main thread draws frames: each frame
// sees the mesh either before or after a whole edit, so the drawn positions are all of one step.
TEST(editMeshNodeThreads, aWorkerEditsUnderTheMutexWhileTheMainThreadRenders)
{
    roveze_test::recordingRenderer render;
    render.holdGeometry = true;
    RIR::RENDERING::renderingContext ctx(&render, nullptr);
    editMeshNode n;
    roveze_test::triangleGrid(n, 8, 8);
    n.render(&ctx);

    constexpr int steps = 200;
    std::atomic<int> done{0};
    std::thread worker(
        [&]
        {
            for (int step = 1; step <= steps; ++step)
            {
                ASSERT_TRUE(n.lockRender());
                for (unsigned v = 0; v < n.vn(); ++v)
                    n.vPos(v).z = float(step);
                n.clearFaceNormal();
                n.clearVertexNormal();
                n.computeNormals();
                n.invalidateRenderData();
                ASSERT_TRUE(n.unlockRender());
                done.store(step);
            }
        });
    int frames = 0;
    bool mixed = false;
    std::size_t checked = 0;
    while (done.load() < steps || frames < 10)
    {
        render.draws.clear();
        n.render(&ctx);
        ++frames;
        for (const auto& d : render.draws)
        {
            const auto& positions = d.buffer->clientData[0];
            const float* p = reinterpret_cast<const float*>(positions.data());
            for (std::size_t i = 2; i + 3 < positions.size() / sizeof(float); i += 3)
            {
                mixed = mixed || p[i] != p[2];
                ++checked;
            }
        }
    }
    worker.join();
    EXPECT_FALSE(mixed) << "no frame drew a half-edited mesh";
    EXPECT_GE(frames, 10);
    EXPECT_GT(checked, 0u) << "the frames drew positions";
    EXPECT_EQ(n.vPos(0).z, float(steps));
}
