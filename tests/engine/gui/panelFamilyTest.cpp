#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/separator.h"
#include "tests/support/colorCompare.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace RIR;
using namespace RIR::GUI;
using CORE::color;
using roveze_test::isColor;
using VC = RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

namespace
{

// The quad's element of a picture box, as a test reads it.
struct openPicture : picturebox
{
    using picturebox::picturebox;
    template <class T> const T* element(roveze_test::recordingRenderer& r, VC component)
    {
        void* data = nullptr;
        return r.lockVertexBufferElement(&quadVertexBuffer, component, data) ? static_cast<const T*>(data) : nullptr;
    }
    const RENDERING::indexBuffer& indices() const { return quadIndexBuffer; }
};

struct openPanel : panel
{
    using panel::panel;
    const RENDERING::indexBuffer& indices() const { return indexBuffer; }
};

bool cellIs(const widget* w, float u, float v)
{
    return w->getUvOrigin()[0] == u && w->getUvOrigin()[1] == v;
}

TEST(panel, theFactoryMakesAFramedBodyWithItsShadowCell)
{
    roveze_test::guiHarness h;
    panel* p = h.gui().addPanel("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(h.gui().getPanel("P"), p);
    EXPECT_EQ(h.gui().getLabel("P"), nullptr);
    EXPECT_EQ(h.gui().add(WC_PANEL)->getClass(), WC_PANEL);
    EXPECT_EQ(p->getClass(), WC_PANEL);
    EXPECT_EQ(p->getClassColor(), WCC_PANEL);
    EXPECT_FLOAT_EQ(p->getWidth(), 200);
    EXPECT_FLOAT_EQ(p->getHeight(), 100);
    EXPECT_TRUE(p->hasFlag(WFLAGS_CONFIG_PENDING));
    EXPECT_TRUE(cellIs(p, 16, 0));
    const float cells[4][2] = {{16, 0}, {0, 0}, {32, 0}, {192, 0}};
    for (int s = 0; s < 4; ++s)
    {
        p->setShadow(WIDGET_SHADOW(s));
        EXPECT_TRUE(cellIs(p, cells[s][0], cells[s][1])) << s;
    }
    p->setShadow(WIDGET_SHADOW(7));
    EXPECT_TRUE(cellIs(p, 192, 0));
    p->setFlag(WFLAGS_SHADOW_ENABLED, false);
    p->setShadow(WIDGET_SHADOW(1));
    EXPECT_TRUE(cellIs(p, 192, 0));
    p->setSkinAsTextEdit();
    EXPECT_EQ(p->getClassColor(), WCC_INPUT_AREA);
    EXPECT_TRUE(cellIs(p, 96, 0));
}

TEST(panel, theFirstDrawBuildsNineCellsAndDrawsThemAsOneList)
{
    roveze_test::guiHarness h;
    h.render.holdGeometry = true;
    auto* p = static_cast<openPanel*>(h.gui().addWidget("P", new openPanel(&h.win)));
    p->render(h.win.getRenderingContext());
    EXPECT_FALSE(p->hasFlag(WFLAGS_CONFIG_PENDING));
    ASSERT_EQ(p->indices().getIndexNumber(), 54u);
    const auto* list = reinterpret_cast<const std::uint32_t*>(p->indices().clientData.data());
    EXPECT_EQ(std::vector<std::uint32_t>(list, list + 6), (std::vector<std::uint32_t>{5, 1, 0, 4, 5, 0}));
    EXPECT_EQ(std::vector<std::uint32_t>(list + 48, list + 54), (std::vector<std::uint32_t>{15, 11, 10, 14, 15, 10}));
    ASSERT_EQ(h.render.draws.size(), 1u);
    EXPECT_EQ(h.render.draws[0].count, 54u);
    EXPECT_EQ(h.render.draws[0].mode, RENDERING::renderer::DM_TRIANGLES);
    p->render(h.win.getRenderingContext());
    EXPECT_EQ(h.render.count("cacheIndexBuffer"), 1);
    h.gui().erase("P");
    EXPECT_EQ(h.render.count("addVertexBufferToDiscardList"), 1);
    EXPECT_EQ(h.render.count("addIndexBufferToDiscardList"), 1);
}

TEST(separator, keepsSixteenPixelsAcrossItsOrientation)
{
    roveze_test::guiHarness h;
    separator* s = h.gui().addSeparator("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(h.gui().getSeparator("S"), s);
    EXPECT_EQ(h.gui().getPanel("S"), nullptr);
    EXPECT_EQ(s->getClassColor(), WCC_SEPARATOR);
    EXPECT_FALSE(s->hasFlag(WFLAGS_SHADOW_ENABLED));
    EXPECT_TRUE(cellIs(s, 64, 32));
    EXPECT_FLOAT_EQ(s->getWidth(), 100);
    EXPECT_FLOAT_EQ(s->getHeight(), 16);
    s->setSize(300, 50);
    EXPECT_FLOAT_EQ(s->getWidth(), 300);
    EXPECT_FLOAT_EQ(s->getHeight(), 16);
    s->setRect2D(0, 0, 10, 50);
    EXPECT_FLOAT_EQ(s->getWidth(), 10);
    EXPECT_FLOAT_EQ(s->getHeight(), 16);
    s->setSize(300, 50);
    s->setOrientation(WIDGET_ORIENTATION(1));
    EXPECT_TRUE(cellIs(s, 80, 32));
    EXPECT_TRUE(s->hasFlag(WFLAGS_FIXED_WIDTH));
    EXPECT_FALSE(s->hasFlag(WFLAGS_FIXED_HEIGHT));
    EXPECT_FLOAT_EQ(s->getWidth(), 16);
    EXPECT_FLOAT_EQ(s->getHeight(), 16);
    s->setHeight(70000);
    EXPECT_FLOAT_EQ(s->getHeight(), 70000);
    s->setOrientation(WIDGET_ORIENTATION(1));
    EXPECT_FLOAT_EQ(s->getHeight(), 65536);
}

TEST(label, isSizedToItsCaptionAndDrawsOnlyItsText)
{
    roveze_test::guiHarness h;
    h.render.holdGeometry = true;
    label* l = h.gui().addLabel("L");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(h.gui().getLabel("L"), l);
    EXPECT_EQ(l->getCaption(), L"label");
    EXPECT_EQ(l->getIdFont(), "ID_FONT1");
    EXPECT_FLOAT_EQ(l->getWidth(), 50);
    EXPECT_FLOAT_EQ(l->getHeight(), 16);
    l->setPosition(30, 40);
    l->setCaption(std::wstring(L"a longer caption"), false);
    EXPECT_FLOAT_EQ(l->getWidth(), 50);
    l->setCaptionAutosize(std::wstring(L"resized"), false);
    EXPECT_FLOAT_EQ(l->getWidth(), 70);
    l->setTextHorizontalAlign(font::TAH_LEFT);
    l->setTextVerticalAlign(font::TAV_BOTTOM);
    l->render(h.win.getRenderingContext());
    ASSERT_EQ(h.render.drawn.size(), 1u);
    EXPECT_EQ(h.render.drawn[0], "resized@30,40");
    EXPECT_TRUE(h.render.draws.empty());
}

TEST(picturebox, shadesFromItsSecondColourAtTheBottomToTheStateColour)
{
    roveze_test::guiHarness h;
    h.render.holdGeometry = true;
    auto* p = static_cast<openPicture*>(h.gui().addWidget("PB", new openPicture(&h.win)));
    EXPECT_EQ(h.gui().getPicturebox("PB"), p);
    p->setRect2D(10, 20, 30, 40);
    p->setSecondColor(color(0, 0, 0, 255));
    p->setColorNormal(color(255, 255, 255, 255));
    p->render(h.win.getRenderingContext());
    const unsigned char* c = p->element<unsigned char>(h.render, VC::VC_COL4B);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(isColor(color(c[0], c[1], c[2], c[3]), 0, 0, 0, 255));
    EXPECT_TRUE(isColor(color(c[4], c[5], c[6], c[7]), 0, 0, 0, 255));
    EXPECT_TRUE(isColor(color(c[8], c[9], c[10], c[11]), 255, 255, 255, 255));
    EXPECT_TRUE(isColor(color(c[12], c[13], c[14], c[15]), 255, 255, 255, 255));
    const float* xy = p->element<float>(h.render, VC::VC_POS2F);
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(std::vector<float>(xy, xy + 8), (std::vector<float>{10, 20, 40, 20, 10, 60, 40, 60}));
    ASSERT_EQ(p->indices().getIndexNumber(), 6u);
    ASSERT_EQ(h.render.draws.size(), 1u);
    EXPECT_EQ(h.render.draws[0].count, 6u);
}

TEST(picturebox, cornersComeFromTheListAtTheFirstDrawOrFromTheSkinCell)
{
    roveze_test::guiHarness h;
    h.render.holdGeometry = true;
    auto* p = static_cast<openPicture*>(h.gui().addWidget("PB", new openPicture(&h.win)));
    p->setUV({{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 1.0f}, {0.75f, 1.0f}});
    p->render(h.win.getRenderingContext());
    const float* uv = p->element<float>(h.render, VC::VC_TC02F);
    ASSERT_NE(uv, nullptr);
    const std::vector<float> first{0.25f, 0.5f, 0.75f, 0.5f, 0.25f, 1.0f, 0.75f, 1.0f};
    EXPECT_EQ(std::vector<float>(uv, uv + 8), first);
    p->setUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    p->adjustUV(0, 0);
    p->render(h.win.getRenderingContext());
    EXPECT_EQ(std::vector<float>(uv, uv + 8), first);
    p->skinMode = true;
    p->adjustUV(32, 16);
    p->render(h.win.getRenderingContext());
    EXPECT_EQ(std::vector<float>(uv, uv + 8),
              (std::vector<float>{32 / 256.f, 16 / 256.f, 48 / 256.f, 16 / 256.f, 32 / 256.f, 32 / 256.f, 48 / 256.f,
                                  32 / 256.f}));
    // Without a texture of its own, autosize changes nothing.
    p->setSize(30, 30);
    p->autosize();
    EXPECT_FLOAT_EQ(p->getWidth(), 30);
    h.gui().erase("PB");
    EXPECT_EQ(h.render.count("addVertexDeclarationToDiscardList"), 1);
}

TEST(picturebox, aRefusedBuildDrawsNothing)
{
    roveze_test::guiHarness h;
    picturebox* p = h.gui().addPicturebox("PB");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getClass(), WC_PICTUREBOX);
    EXPECT_EQ(p->getMargin(), MATH::point4<float>(0, 0, 0, 0));
    p->setRect2D(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(p->getWidth(), 2);
    p->render(h.win.getRenderingContext());
    EXPECT_TRUE(h.render.draws.empty());
}

} // namespace
