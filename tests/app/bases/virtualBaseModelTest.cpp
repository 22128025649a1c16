#include "app/bases/virtualBaseModel.h"

#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR::ORTHOENGINE;
using P3 = RIR::MATH::point3<float>;

namespace
{

// A sketch holding one triangle as its only polygon.
struct triangleSketch
{
    triangleSketch()
    {
        for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)})
            sketch.positions.push_back(new P3(p));
        model = new virtualBaseModel(&sketch);
        model->indices = {0, 1, 2};
        sketch.polygons.push_back(model);
    }
    cadRep sketch;
    virtualBaseModel* model;
};

} // namespace

TEST(virtualBaseModel, writesLayersQuadsAndTheCap)
{
    triangleSketch t;
    const std::vector<P3> up(3, P3(0, 0, 1));
    const struct
    {
        std::uint64_t steps;
        float yShift;
        const char* text;
    } cases[] = {
        {2, 0,
         "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
         "v 0 0 0.5\nv 1 0 0.5\nv 0 1 0.5\nf 4 5 2 1\nf 5 6 3 2\nf 6 4 1 3\n"
         "v 0 0 1\nv 1 0 1\nv 0 1 1\nf 7 8 5 4\nf 8 9 6 5\nf 9 7 4 6\n"
         "f 1 2 3 \n"},
        {0, 0.25f, "v 0 0.25 0\nv 1 0.25 0\nv 0 1.25 0\nf 1 2 3 \n"},
    };
    for (const auto& c : cases)
    {
        std::string text = "old";
        t.model->writeObjText(text, up, c.steps, c.yShift);
        EXPECT_EQ(text, c.text);
    }
    std::string text = "old";
    t.model->writeObjText(text, std::vector<P3>(2, P3(0, 0, 1)), 2, 0);
    EXPECT_EQ(text, "");
}

TEST(virtualBaseModel, filesHoldTheTextAndEmptyOffsetsGiveAnEmptyFile)
{
    roveze_test::tempFolder folder;
    triangleSketch t;
    t.model->layerOffsets.assign(3, P3(0, 0, 1));
    t.model->layerCount = 2;
    const std::string own = folder.file("own.obj"), given = folder.file("given.obj"),
                      empty = folder.file("empty.obj");
    EXPECT_TRUE(t.model->writeObjFile(own.c_str()));
    std::string expected;
    t.model->writeObjText(expected, t.model->layerOffsets, 2, 0);
    EXPECT_EQ(roveze_test::readBytes(own), expected);
    EXPECT_TRUE(t.model->writeObjFileWith(given.c_str(), t.model->layerOffsets, 1, 3));
    t.model->writeObjText(expected, t.model->layerOffsets, 1, 3);
    EXPECT_EQ(roveze_test::readBytes(given), expected);

    t.model->layerOffsets.clear();
    ASSERT_TRUE(roveze_test::writeBytes(empty, "old content"));
    EXPECT_TRUE(t.model->writeObjFile(empty.c_str()));
    EXPECT_EQ(roveze_test::readBytes(empty), "");
}

TEST(virtualBaseModel, fileThatCannotBeWrittenIsLeftAlone)
{
    roveze_test::tempFolder folder;
    triangleSketch t;
    t.model->layerOffsets.assign(3, P3(0, 0, 1));
    const std::string missing = folder.file("no/such/folder/base.obj");
    EXPECT_FALSE(t.model->writeObjFile(missing.c_str()));
    EXPECT_EQ(roveze_test::readBytes(missing), "");
    EXPECT_FALSE(t.model->writeObjFile(nullptr));
}
