#include "app/attachments/winAttachmentPreview.h"

#include "app/attachments/attachmentAssets.h"
#include "app/attachments/attachmentLibrary.h"
#include "app/attachments/labelMesh.h"
#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/system/inputContext.h"
#include "engine/system/updateContext.h"
#include "platform/sdlWindow.h"
#include "tests/support/panelFrame.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using RIR::MESH::EDITING::editMeshNode;
using M4 = RIR::MATH::matrix4<float>;
using P3 = RIR::MATH::point3<float>;

P3 carried(const P3& p, const M4& m)
{
    return P3(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
              p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
              p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
}

float distance(const P3& a, const P3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(winAttachmentPreview, theModelIsCentredWithADiagonalOfPointSixMirroredAndSpinsBySpinTimeOver600)
{
    RIR::MATH::axisAlignedBox3<float> box;
    box.setNull();
    box.add(P3(1, 2, 3));
    box.add(P3(4, 6, 15));
    for (float time : {0.0f, 300.0f, 942.0f})
    {
        SCOPED_TRACE(time);
        const M4 m = winAttachmentPreview::modelMatrix(box, time);
        EXPECT_NEAR(distance(carried(box.min, m), carried(box.max, m)), 0.6f, 1e-5f);
        // Turned about the model's own origin first, then moved by the box centre and scaled.
        const P3 c = box.getCenter();
        const float k = 0.6f / distance(box.min, box.max);
        EXPECT_NEAR(distance(carried(P3(0, 0, 0), m), P3(c.x * k, -c.y * k, -c.z * k)), 0.0f, 1e-5f);
        // Mirrored: the turn and tilt keep orientation, the scale's -x reverses it.
        EXPECT_LT(m.determinant(), 0.0f);
    }
    // 600 · π / 2 of spin time turns x onto -z (a quarter turn about y).
    const P3 x = carried(P3(1, 0, 0), winAttachmentPreview::spinRotation(600.0f * 3.14159265f / 2.0f));
    EXPECT_NEAR(distance(x, P3(0, 0, -1)), 0.0f, 1e-5f);
    RIR::MATH::axisAlignedBox3<float> empty;
    empty.setNull();
    EXPECT_TRUE(winAttachmentPreview::modelMatrix(empty, 5.0f) == M4());

    struct clip
    {
        float top, height;
        bool within;
    };
    const clip clips[] = {{10, 50, true}, {0, 100, true}, {-1, 50, false}, {60, 41, false}, {60, 40, true}};
    for (const clip& c : clips)
        EXPECT_EQ(winAttachmentPreview::liesWithin(c.top, c.height, 0.0f, 100.0f), c.within) << c.top << " " << c.height;
}

// The preview in a real window: a holder 200 x 200 with the preview filling it.
struct previewFrame
{
    roveze_test::panelFrame shot{240, 240, {90, 110, 130}};
    RIR::GUI::picturebox* holder = nullptr;
    winAttachmentPreview* preview = nullptr;
    previewFrame()
    {
        if (!shot.ready())
            return;
        holder = shot.frame.gui().addPicturebox("previewHolder");
        holder->setRect2D(20, 20, 200, 200);
        preview = addAttachmentPreview(&shot.frame.gui(), &shot.frame.win, &shot.app, holder);
    }
    // Pixels inside the holder far from its corner's colour: the model drawn there.
    int modelPixels()
    {
        const std::array<int, 3> ground = shot.frame.gl.at(22, 22);
        int n = 0;
        for (int y = 24; y < 216; ++y)
            for (int x = 24; x < 216; ++x)
            {
                const std::array<int, 3> c = shot.frame.gl.at(x, y);
                n += std::abs(c[0] - ground[0]) + std::abs(c[1] - ground[1]) + std::abs(c[2] - ground[2]) > 60;
            }
        return n;
    }
};

TEST(winAttachmentPreviewFrame, aTemplateAnEmptyModelABracketAndALabelAreShownOrNothingIs)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::tempFolder folder;
    ASSERT_TRUE(writeAttachmentAssets(folder.path()));
    attachmentLibrary attachments, glyphs, brackets;
    scanLibrary(nullptr, nullptr, folder.path() + "/attachment/", attachmentTemplateRules(), attachments);
    scanLibrary(nullptr, nullptr, folder.path() + "/attachment/label3D/", labelTemplateRules(), glyphs);
    ASSERT_TRUE(readAttachmentFile(brackets.add("bracket_21.bm"),
                                   folder.path() + "/brackets/BrandA/Model1/bracket_21.bm", bracketTemplateRules()));

    previewFrame f;
    ASSERT_NE(f.preview, nullptr);
    struct shown
    {
        const char* name;
        const editMeshNode* mesh;
    };
    editMeshNode label;
    ASSERT_EQ(buildLabelMesh(label, labelText("ab", "12", false), 0.5f, glyphs, nullptr), 4u);
    const shown models[] = {{"attachmentPreviewEllipse", attachments.find("ellipse.am")},
                            {"attachmentPreviewBracket", brackets.find("bracket_21.bm")},
                            {"attachmentPreviewLabel", &label},
                            {"attachmentPreviewEmpty", nullptr}};
    for (const shown& s : models)
    {
        SCOPED_TRACE(s.name);
        f.preview->model.clear();
        if (s.mesh)
            f.preview->model.getEditMesh().clone(s.mesh->getEditMesh());
        f.shot.shoot(s.name);
        if (s.mesh)
            EXPECT_GT(f.modelPixels(), 200);
        else
            EXPECT_EQ(f.modelPixels(), 0);
    }

    // Reaching out of the tool column it draws nothing.
    f.preview->model.getEditMesh().clone(attachments.find("rect.am")->getEditMesh());
    RIR::GUI::widget* column = f.shot.frame.gui().add(RIR::GUI::WC_WIDGET, "column");
    column->setRect2D(0, 30, 240, 300);
    f.preview->toolColumn = column;
    f.shot.shoot("attachmentPreviewScrolledOut");
    EXPECT_EQ(f.modelPixels(), 0);
    column->setRect2D(0, 0, 240, 240);
    f.shot.shoot("attachmentPreviewRect");
    EXPECT_GT(f.modelPixels(), 200);
}

TEST(winAttachmentPreviewFrame, theSpinRunsWhileTheMouseRestsOnItAndContinuesFromWhereItStopped)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    previewFrame f;
    ASSERT_NE(f.preview, nullptr);
    RIR::SYSTEM::updateContext* clock = f.shot.frame.win.getUpdateContext();
    // The pointer meets the window's client area, where the window keeps its handlers.
    const auto send = [&](RIR::SYSTEM::INPUT::EVENT_TYPE type) {
        f.shot.frame.win.getInputContext()->events.emplace_back(
            type, RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(
                      new RIR::SYSTEM::INPUT::inputEvent(type, f.preview->getClientArea(), nullptr, 1, 1, 0, 0, 0)));
        f.shot.frame.gui().update();
    };
    clock->frameElapsedTime.setValue(40u);
    EXPECT_FALSE(f.preview->isSpinning());
    f.preview->update();
    EXPECT_EQ(f.preview->getSpinTime(), 0.0f);

    struct step
    {
        RIR::SYSTEM::INPUT::EVENT_TYPE event;
        bool spinning;
    };
    // Entering spins, moving keeps it spinning, leaving stops it where it is, entering again goes on.
    const step steps[] = {{RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, true},
                          {RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, true},
                          {RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE, false},
                          {RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, true}};
    float last = 0.0f;
    for (const step& s : steps)
    {
        SCOPED_TRACE(s.event);
        send(s.event);
        EXPECT_EQ(f.preview->isSpinning(), s.spinning);
        const float before = f.preview->getSpinTime();
        EXPECT_GE(before, last);
        f.preview->update();
        f.preview->update();
        EXPECT_EQ(f.preview->getSpinTime() - before, s.spinning ? 80.0f : 0.0f);
        last = f.preview->getSpinTime();
    }
}

} // namespace
