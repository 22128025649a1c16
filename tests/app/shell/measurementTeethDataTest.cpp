#include "app/shell/measurementTeethData.h"

#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"

#include <gtest/gtest.h>

namespace
{

using RIR::IO::XML::xmlElement;
using polylineDescriptor = measurementTeethData::polylineDescriptor;
using M4 = RIR::MATH::matrix4<float>;
using P3 = RIR::MATH::point3<float>;

// A two-point measure from (x, 0, 0) to (x + 1, 0, 0).
void measure(polylineDescriptor& line, float x)
{
    line.controlPoints.emplace_back(P3(x, 0, 0), 0u, 0u);
    line.controlPoints.emplace_back(P3(x + 1, 0, 0), 1u, 0u);
}

M4 translation(float x, float y)
{
    M4 m;
    m.setTranslate(x, y, 0);
    return m;
}

TEST(measurementTeethData, aNewRecordHoldsSixteenEmptyMeasuresPerArch)
{
    measurementTeethData record;
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        ASSERT_EQ(record.measures(arch)->size(), 16u);
        for (const polylineDescriptor& line : *record.measures(arch))
            EXPECT_TRUE(line.controlPoints.empty());
    }
    EXPECT_EQ(record.measures(2), nullptr);
}

TEST(measurementTeethData, transformMovesEachArchByItsOwnMatrix)
{
    struct movement
    {
        const char* what;
        std::vector<M4> matrices;
        float upperX, upperY, lowerX, lowerY;
    };
    const movement cases[] = {
        {"one matrix per arch", {translation(10, 0), translation(0, 20)}, 13, 0, 3, 20},
        {"only the upper matrix", {translation(10, 0)}, 13, 0, 3, 0},
        {"no matrix", {}, 3, 0, 3, 0},
    };
    for (const movement& c : cases)
    {
        SCOPED_TRACE(c.what);
        measurementTeethData record;
        measure(record.upperMeasures[4], 3);
        measure(record.lowerMeasures[4], 3);
        record.transform(c.matrices);
        EXPECT_EQ(record.upperMeasures[4].controlPoints[0].position, P3(c.upperX, c.upperY, 0));
        EXPECT_EQ(record.lowerMeasures[4].controlPoints[0].position, P3(c.lowerX, c.lowerY, 0));
        EXPECT_EQ(record.upperMeasures[4].controlPoints[1].position, P3(c.upperX + 1, c.upperY, 0));
    }
}

TEST(measurementTeethData, anEmptyArchStillWritesSixteenMeasures)
{
    measurementTeethData record;
    xmlElement mesh("Mesh0");
    ASSERT_TRUE(record.saveToXML(1, &mesh, "MeasurementTeeth"));
    const xmlElement* element = polylineDescriptor::childElement(mesh, "MeasurementTeeth");
    ASSERT_NE(element, nullptr);
    const std::vector<const xmlElement*> children = polylineDescriptor::childElements(*element, "");
    ASSERT_EQ(children.size(), 16u);
    for (unsigned k = 0; k < 16; ++k)
        EXPECT_EQ(children[k]->getValue(), "M" + std::to_string(k));
    EXPECT_FALSE(record.saveToXML(2, &mesh, "MeasurementTeeth"));
}

TEST(measurementTeethData, anArchWithoutM5ReadsTheOtherMeasuresAndLeavesFiveEmpty)
{
    measurementTeethData written;
    for (unsigned k = 0; k < 16; ++k)
        measure(written.upperMeasures[k], float(k));
    xmlElement mesh("Mesh0");
    ASSERT_TRUE(written.saveToXML(0, &mesh, "MeasurementTeeth"));
    xmlElement* element = static_cast<xmlElement*>(mesh.findNode("MeasurementTeeth"));
    delete element->findNode("M5");

    measurementTeethData read;
    measure(read.upperMeasures[5], 40);
    measure(read.lowerMeasures[5], 40);
    ASSERT_TRUE(read.openFromXML(0, element));
    for (unsigned k = 0; k < 16; ++k)
        EXPECT_EQ(read.upperMeasures[k].controlPoints.size(), k == 5 ? 0u : 2u) << k;
    EXPECT_EQ(read.upperMeasures[9], written.upperMeasures[9]);
    EXPECT_EQ(read.lowerMeasures[5].controlPoints.size(), 2u);
    EXPECT_FALSE(read.openFromXML(2, element));
}

TEST(measurementTeethData, clearDropsThePointsAndTheMeshesOfBothArches)
{
    RIR::MESH::EDITING::editMeshNode arch;
    measurementTeethData record;
    for (std::vector<polylineDescriptor>* lines : {&record.upperMeasures, &record.lowerMeasures})
    {
        measure((*lines)[0], 1);
        (*lines)[0].meshes.push_back(&arch);
    }
    record.clear();
    for (const std::vector<polylineDescriptor>* lines : {&record.upperMeasures, &record.lowerMeasures})
    {
        EXPECT_TRUE((*lines)[0].controlPoints.empty());
        EXPECT_TRUE((*lines)[0].meshes.empty());
    }
}

} // namespace
