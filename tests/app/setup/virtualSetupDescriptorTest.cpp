#include "app/setup/virtualSetupDescriptor.h"

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/app/setup/setupFixtures.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace setup_test;

// Layers whose tooth 0 is moved by each dx (0: identity).
void addLayers(virtualSetupDescriptor& setup, const std::vector<float>& moves)
{
    for (float dx : moves)
    {
        setup.layers.emplace_back();
        if (dx != 0.0f)
            setup.layers.back().toothManipulatorState[0] = moved(dx);
    }
}

TEST(virtualSetupDescriptor, isValidNamesTheFirstLayerThatMovesNoToothAgainstTheOneBefore)
{
    const std::uint64_t none = virtualSetupDescriptor::NO_POSITION;
    const std::string noLayer = "virtualSetupDescriptor::isValid(): Nessun Layer\n";
    const std::string repeated = "virtualSetupDescriptor::isValid(): layer: MATRICI UGUALE AL PRECEDENTE\n";
    struct validity
    {
        std::vector<float> moves;
        bool valid;
        int code;
        std::uint64_t position;
        std::string trace;
    };
    const validity cases[] = {
        {{}, false, 0, none, noLayer},
        {{0.0f}, false, 1, 0, repeated},
        {{1.0f, 2.0f, 2.0f}, false, 1, 2, repeated},
        {{1.0f, 2.0f, 1.0f}, true, 2, none, ""},
    };
    for (const validity& c : cases)
    {
        SCOPED_TRACE(c.moves.size());
        virtualSetupDescriptor setup;
        addLayers(setup, c.moves);
        int code = -5;
        std::uint64_t position = 77;
        testing::internal::CaptureStdout();
        EXPECT_EQ(setup.isValid(code, position), c.valid);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(position, c.position);
        testing::internal::CaptureStdout();
        EXPECT_EQ(setup.isComputed(), c.valid);
        testing::internal::GetCapturedStdout();
    }
}

std::string maxMovements(unsigned n)
{
    std::string text = "<ToothMaxMovement>";
    for (unsigned j = 0; j < n; ++j)
        text += j == 3 ? "<MaxMovement/>" : "<MaxMovement value=\"" + std::to_string(j) + "\"/>";
    return text + "</ToothMaxMovement>";
}

const char* const EMPTY_STATE = "<globalManipulatorState><ReferenceManipShape/><ManipShape/></globalManipulatorState>";
const char* const MOVED_STATE =
    "<globalManipulatorState><ReferenceManipShape><POINT3 X=\"0\" Y=\"0\" Z=\"0\"/></ReferenceManipShape>"
    "<ManipShape/></globalManipulatorState>";

TEST(virtualSetupDescriptor, aReadTakesChildrenByNameInAnyOrderAndKeepsResetValuesForWhatIsMissing)
{
    struct reading
    {
        const char* what;
        std::string setup;
        void (*check)(const virtualSetupDescriptor&);
    };
    const reading cases[] = {
        {"no VirtualSetup", "",
         [](const virtualSetupDescriptor& s) {
             EXPECT_TRUE(s.layers.empty());
             EXPECT_EQ(s.toothMaxMovement[0].cV(), virtualSetupDescriptor::NO_LIMIT);
         }},
        {"twenty maximum movements set sixteen",
         "<VirtualSetup><Other/>" + maxMovements(20) + "</VirtualSetup>",
         [](const virtualSetupDescriptor& s) {
             for (unsigned j = 0; j < 16; ++j)
                 EXPECT_EQ(s.toothMaxMovement[j].cV(), j == 3 ? virtualSetupDescriptor::NO_LIMIT : float(j));
         }},
        {"a layer without limits and a malformed one both stay",
         "<VirtualSetup><LayerDescriptor Caption=\"a\"/><LayerDescriptor><StageToothMovement "
         "value4=\"0.5\"/><ToothExtracted TE07=\"oops\"/></LayerDescriptor></VirtualSetup>",
         [](const virtualSetupDescriptor& s) {
             ASSERT_EQ(s.layers.size(), 2u);
             const float defaults[] = {5.0f, 5.0f, 5.0f, 0.3f, 0.3f, 0.3f};
             for (unsigned i = 0; i < 6; ++i)
             {
                 EXPECT_EQ(s.layers.front().stageToothMovement[i].cV(), defaults[i]);
                 EXPECT_EQ(s.layers.back().stageToothMovement[i].cV(), i == 4 ? 0.5f : defaults[i]);
             }
             EXPECT_EQ(s.layers.front().caption, L"a");
             EXPECT_FALSE(s.layers.back().isExtracted(7));
         }},
        {"children reordered, an empty and a damaged tooth state",
         std::string("<VirtualSetup><LayerDescriptor><LayerDescriptor><IprData ToothAbsIndex0=\"1\" "
                     "ToothAbsIndex1=\"2\" Thickness=\"0.2\"/></LayerDescriptor>"
                     "<ToothExtracted TE00=\"0\" TE15=\"1\" TE09=\"2\"/><ToothBrackets><BracketDescriptor Brand=\"b\" "
                     "Model=\"m\" FileName=\"f.bm\" Thickness=\"0.5\" IndexGroup=\"0\" Index=\"1\"><Plane Constant=\"0\">"
                     "<Normal X=\"0\" Y=\"0\" Z=\"1\"/></Plane><RotMatrix/><TraMatrix/><ScaMatrix/></BracketDescriptor>"
                     "</ToothBrackets><ToothManipulatorState>") +
             EMPTY_STATE + MOVED_STATE + "</ToothManipulatorState><StageToothMovement value5=\"0.1\"/>"
                                         "</LayerDescriptor>" +
             maxMovements(2) + "</VirtualSetup>",
         [](const virtualSetupDescriptor& s) {
             ASSERT_EQ(s.layers.size(), 1u);
             const vsLayerDescriptor& layer = s.layers.front();
             EXPECT_TRUE(layer.isExtracted(15));
             EXPECT_TRUE(layer.isExtracted(9));
             EXPECT_FALSE(layer.isExtracted(0));
             ASSERT_EQ(layer.brackets.size(), 1u);
             EXPECT_EQ(layer.brackets.front().brand, "b");
             EXPECT_EQ(layer.ipr.records.size(), 1u);
             EXPECT_EQ(layer.stageToothMovement[5].cV(), 0.1f);
             EXPECT_EQ(layer.toothManipulatorState[0], globalManipulatorState());
             EXPECT_EQ(layer.toothManipulatorState[1], globalManipulatorState());
             EXPECT_EQ(s.toothMaxMovement[1].cV(), 1.0f);
         }},
        {"a refused label is left out, a whole one kept",
         "<VirtualSetup><Label><Label3dDescriptor Prefix=\"x\"/><Label3dDescriptor Prefix=\"AB\" Thickness=\"1\" "
         "SCENE_OBJECT_TYPE=\"1\" IndexGroup=\"0\" Index=\"-1\"><Plane Constant=\"0\"><Normal/></Plane><RotMatrix/>"
         "<TraMatrix/><ScaMatrix/></Label3dDescriptor></Label></VirtualSetup>",
         [](const virtualSetupDescriptor& s) {
             ASSERT_EQ(s.labels.size(), 1u);
             EXPECT_EQ(s.labels.front().prefix, "AB");
             EXPECT_EQ(s.labels.front().index, objManipulatorPositionData::NONE);
         }},
    };
    for (const reading& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<xmlDocument> doc = parse("<Setup>" + c.setup + "</Setup>");
        virtualSetupDescriptor setup;
        addLayers(setup, {1.0f});
        setup.labels.emplace_back();
        setup.toothMaxMovement[1] = 8.0f;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(setup.openFromXML(child(*doc, "Setup")));
        testing::internal::GetCapturedStdout();
        c.check(setup);
    }
}

// A set-up with a label and a layer that uses every field.
void fillSetup(virtualSetupDescriptor& setup)
{
    setup.toothMaxMovement[3] = 2.5f;
    setup.labels.emplace_back();
    label3dDescriptor& label = setup.labels.back();
    place(label, "", 2, 1.0f);
    label.prefix = "AB";
    label.numberText = "123";
    label.hideNumbers = true;
    label.sceneObjectType = label3dDescriptor::AUXILIARY_MODEL;
    setup.layers.emplace_back();
    vsLayerDescriptor& layer = setup.layers.back();
    layer.caption = L"Stufe \u0394 \u4E2D\u6587";
    layer.stageToothMovement[1] = 7.0f;
    layer.toothManipulatorState[2] = moved(1.5f);
    layer.toothExtracted[5] = 1;
    layer.attachments.emplace_back();
    place(layer.attachments.back(), "a.am", 1, 0.5f);
    layer.attachments.back().index = objManipulatorPositionData::NONE;
    layer.brackets.emplace_back();
    place(layer.brackets.back(), "b.bm", 2, 0.25f);
    layer.brackets.back().brand = "Brand";
    layer.brackets.back().model = "M1";
    layer.derivedBrackets.emplace_back();
    place(layer.derivedBrackets.back(), "d.bm", 2, 0.75f);
    layer.ipr.records.push_back({3, 4, 0.25f});
}

void expectSameLayer(const vsLayerDescriptor& a, const vsLayerDescriptor& b)
{
    EXPECT_EQ(a.caption, b.caption);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(a.stageToothMovement[i].cV(), b.stageToothMovement[i].cV());
    EXPECT_EQ(a.toothManipulatorState, b.toothManipulatorState);
    EXPECT_EQ(a.toothExtracted, b.toothExtracted);
    EXPECT_EQ(std::vector<iprRecord>(a.ipr.records.begin(), a.ipr.records.end()),
              std::vector<iprRecord>(b.ipr.records.begin(), b.ipr.records.end()));
    ASSERT_EQ(a.attachments.size(), b.attachments.size());
    for (auto x = a.attachments.begin(), y = b.attachments.begin(); x != a.attachments.end(); ++x, ++y)
        EXPECT_FALSE(x->differsFrom(*y));
    ASSERT_EQ(a.brackets.size(), b.brackets.size());
    for (auto x = a.brackets.begin(), y = b.brackets.begin(); x != a.brackets.end(); ++x, ++y)
        EXPECT_FALSE(x->differsFrom(*y) || x->differsFromBracket(*y));
}

TEST(virtualSetupDescriptor, aSavedSetUpReadsBackWholeButForTheDerivedBracketsAndTheLabelsNumber)
{
    virtualSetupDescriptor setup;
    fillSetup(setup);
    xmlDocument doc;
    xmlElement* parent = xmlElement("Setup").connect(&doc, true);
    ASSERT_TRUE(setup.saveToXML(parent, nullptr));
    const std::unique_ptr<xmlDocument> reread = parse(doc.writeTo());

    // The writer's order.
    const xmlElement* written = child(*child(*reread, "Setup"), "VirtualSetup");
    ASSERT_NE(written, nullptr);
    std::vector<std::string> names;
    for (const xmlElement* e : polylineDescriptor::childElements(*child(*written, "LayerDescriptor"), ""))
        names.push_back(e->getValue());
    EXPECT_EQ(names, (std::vector<std::string>{"StageToothMovement", "ToothManipulatorState", "ToothAttachment",
                                               "ToothBrackets", "ToothExtracted", "LayerDescriptor"}));
    EXPECT_EQ(polylineDescriptor::childElements(*child(*written, "ToothMaxMovement"), "MaxMovement").size(), 16u);

    virtualSetupDescriptor back;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(back.openFromXML(child(*reread, "Setup")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "found id: 3 4 -> 0.25\n");
    EXPECT_EQ(back.toothMaxMovement[3].cV(), 2.5f);
    ASSERT_EQ(back.labels.size(), 1u);
    EXPECT_FALSE(back.labels.front().differsFrom(setup.labels.front()));
    EXPECT_EQ(back.labels.front().prefix, "AB");
    EXPECT_TRUE(back.labels.front().hideNumbers);
    EXPECT_EQ(back.labels.front().sceneObjectType, label3dDescriptor::AUXILIARY_MODEL);
    EXPECT_TRUE(back.labels.front().numberText.empty());
    ASSERT_EQ(back.layers.size(), 1u);
    expectSameLayer(back.layers.front(), setup.layers.front());
    EXPECT_EQ(back.layers.front().attachments.front().index, objManipulatorPositionData::NONE);
    EXPECT_TRUE(back.layers.front().derivedBrackets.empty());
}

TEST(virtualSetupDescriptor, movementLimitsReadBackExactlyAndEarlierNoLimitTextsReadAsNoLimit)
{
    const float limits[virtualSetupDescriptor::TOOTH_COUNT] = {
        virtualSetupDescriptor::NO_LIMIT, 1.0f / 3.0f, 0.1f, 123456789.0f, 1.17549435e-38f, 2.5f, 4.0f, 0.0f,
        3.402823e38f, 16777217.0f, 1e-45f, 7.1f, 0.30000001f, 1e10f, 9.99999975e-6f, 3.4028e38f};
    virtualSetupDescriptor setup;
    for (unsigned j = 0; j < virtualSetupDescriptor::TOOTH_COUNT; ++j)
        setup.toothMaxMovement[j] = limits[j];
    xmlDocument doc;
    xmlElement* parent = xmlElement("Setup").connect(&doc, true);
    ASSERT_TRUE(setup.saveToXML(parent, nullptr));
    const std::unique_ptr<xmlDocument> reread = parse(doc.writeTo());
    virtualSetupDescriptor back;
    ASSERT_TRUE(back.openFromXML(child(*reread, "Setup")));
    for (unsigned j = 0; j < virtualSetupDescriptor::TOOTH_COUNT; ++j)
    {
        // 3.402823e38 (j = 8) is at least the no-limit text of earlier versions.
        const float expected = j == 8 ? virtualSetupDescriptor::NO_LIMIT : limits[j];
        EXPECT_EQ(back.toothMaxMovement[j].cV(), expected) << j << " " << doc.writeTo();
    }

    struct earlier
    {
        const char* text;
        float read;
    };
    const earlier texts[] = {{"3.402823e+38", virtualSetupDescriptor::NO_LIMIT},
                             {"3.402823E38", virtualSetupDescriptor::NO_LIMIT},
                             {"3.40282347e+38", virtualSetupDescriptor::NO_LIMIT},
                             {"3.4028229e38", 3.4028229e38f},
                             {"1e38", 1e38f},
                             {"-3.402823e+38", -3.402823e38f}};
    for (const earlier& t : texts)
    {
        const std::unique_ptr<xmlDocument> file = parse(std::string("<Setup><VirtualSetup><ToothMaxMovement>"
                                                                    "<MaxMovement value=\"") +
                                                        t.text + "\"/></ToothMaxMovement></VirtualSetup></Setup>");
        virtualSetupDescriptor old;
        ASSERT_TRUE(old.openFromXML(child(*file, "Setup")));
        EXPECT_EQ(old.toothMaxMovement[0].cV(), t.read) << t.text;
        EXPECT_EQ(virtualSetupDescriptor::isNoLimit(old.toothMaxMovement[0].cV()),
                  t.read == virtualSetupDescriptor::NO_LIMIT)
            << t.text;
    }
}

TEST(virtualSetupDescriptor, copyToLeavesTheTargetWithExactlyTheSourcesLayersAndLabelsDerivedBracketsToo)
{
    virtualSetupDescriptor source, target;
    fillSetup(source);
    addLayers(source, {2.0f, 3.0f});
    addLayers(target, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    target.labels.emplace_back();
    target.labels.emplace_back();
    std::vector<std::string> files;
    source.copyTo(target, files);
    ASSERT_EQ(target.layers.size(), 3u);
    for (auto a = source.layers.begin(), b = target.layers.begin(); a != source.layers.end(); ++a, ++b)
        expectSameLayer(*a, *b);
    ASSERT_EQ(target.layers.front().derivedBrackets.size(), 1u);
    EXPECT_FALSE(target.layers.front().derivedBrackets.front().differsFrom(source.layers.front().derivedBrackets.front()));
    ASSERT_EQ(target.labels.size(), 1u);
    EXPECT_EQ(target.labels.front().numberText, "123");
    EXPECT_EQ(target.toothMaxMovement[3].cV(), 2.5f);
    EXPECT_TRUE(files.empty());
}

// Teeth of crown indexes 3 and 7 (positions 0 and 1), each store's model a box; layer 1 extracts 7 and
// reduces 3.
struct toothNodes
{
    toothSegmentationDescriptor segmentation;
    virtualSetupDescriptor setup;
    toothNodes()
    {
        segmentation.toothIds = {3, 7};
        for (modelDataBase* store : {&segmentation.teeth, &segmentation.rootedTeeth, &segmentation.plugs})
            for (unsigned p = 0; p < 2; ++p)
                roveze_test::box(*store->getModel(p), 0.0f);
        setup.layers.emplace_back();
        setup.layers.back().toothExtracted[7] = 1;
        roveze_test::box(*setup.layers.back().ipr.teeth.getModel(0), 1.0f);
        roveze_test::box(*setup.layers.back().ipr.rootedTeeth.getModel(0), 1.0f);
    }
};

TEST(virtualSetupDescriptor, getToothNodeGivesTheSegmentedTheRootedThePlugOrTheLayersReducedTooth)
{
    enum node
    {
        NONE,
        TOOTH,
        ROOTED,
        PLUG,
        REDUCED,
        REDUCED_ROOTED
    };
    struct lookup
    {
        std::uint64_t layer;
        unsigned crown;
        bool withRoot;
        bool layerMeshes;
        node expected;
        unsigned position;
        bool extracted;
        bool fromLayer;
    };
    const lookup cases[] = {
        {0, 3, false, true, TOOTH, 0, false, false},   {0, 3, true, true, ROOTED, 0, false, false},
        {0, 7, false, true, TOOTH, 1, false, false},   {1, 7, false, true, PLUG, 1, true, false},
        {1, 7, true, false, PLUG, 1, true, false},     {1, 3, false, true, REDUCED, 0, false, true},
        {1, 3, true, true, REDUCED_ROOTED, 0, false, true}, {1, 3, false, false, TOOTH, 0, false, false},
        {1, 3, true, false, ROOTED, 0, false, false},  {1, 4, false, true, NONE, 0, false, false},
        {2, 3, false, true, TOOTH, 0, false, false},
    };
    toothNodes t;
    const vsLayerDescriptor& layer = t.setup.layers.front();
    for (const lookup& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " crown " << c.crown << " root " << c.withRoot
                                        << " layer meshes " << c.layerMeshes);
        const modelDataBase* stores[] = {nullptr, &t.segmentation.teeth, &t.segmentation.rootedTeeth,
                                         &t.segmentation.plugs, &layer.ipr.teeth, &layer.ipr.rootedTeeth};
        const RIR::MESH::EDITING::editMeshNode* expected =
            c.expected == NONE ? nullptr : stores[c.expected]->getModel(c.position);
        bool extracted = !c.extracted, fromLayer = !c.fromLayer;
        EXPECT_EQ(t.setup.getToothNode(c.layer, c.crown, t.segmentation, c.withRoot, c.layerMeshes, extracted,
                                       fromLayer),
                  expected);
        EXPECT_EQ(extracted, c.extracted);
        EXPECT_EQ(fromLayer, c.fromLayer);
    }
}

TEST(virtualSetupDescriptor, layersCarryTheSameItemsWhenTheyDifferOnlyOnExtractedTeethOrWithinTheTolerance)
{
    struct comparison
    {
        const char* what;
        bool withA;
        std::vector<std::pair<std::uint64_t, float>> inA, inB;
        bool bExtractsSeven;
        bool same;
    };
    const comparison cases[] = {
        {"the base layer against one on a kept tooth", false, {}, {{0, 0.0f}}, false, false},
        {"the base layer against one on an extracted tooth", false, {}, {{1, 0.0f}}, true, true},
        {"differing only on an extracted tooth", true, {{0, 0.0f}, {1, 0.0f}}, {{0, 0.0f}, {1, 5.0f}}, true, true},
        {"the same on a kept tooth moved", true, {{1, 0.0f}}, {{1, 5.0f}}, false, false},
        {"within the tolerance", true, {{0, 0.0f}}, {{0, 0.05f}}, false, true},
        {"beyond it", true, {{0, 0.0f}}, {{0, 0.2f}}, false, false},
        {"one more on a tooth", true, {{0, 0.0f}}, {{0, 0.0f}, {0, 0.0f}}, false, false},
    };
    toothNodes t;
    for (const comparison& c : cases)
    {
        SCOPED_TRACE(c.what);
        vsLayerDescriptor a, b;
        for (auto& [layer, items] : {std::make_pair(&a, c.inA), std::make_pair(&b, c.inB)})
            for (const auto& [position, dx] : items)
            {
                layer->attachments.emplace_back();
                place(layer->attachments.back(), "a.am", position, dx);
                layer->brackets.emplace_back();
                place(layer->brackets.back(), "b.bm", position, dx);
                layer->brackets.back().brand = "B";
            }
        b.toothExtracted[7] = c.bExtractsSeven ? 1 : 0;
        EXPECT_EQ(t.setup.sameAttachments(t.segmentation, c.withA ? &a : nullptr, b), c.same);
        // Brackets are compared exactly: within the tolerance is not the same.
        const bool exact = c.same && std::string(c.what) != "within the tolerance";
        EXPECT_EQ(t.setup.sameBrackets(t.segmentation, c.withA ? &a : nullptr, b), exact);
        if (exact && c.withA)
        {
            // The first bracket sits on a kept tooth.
            b.brackets.front().model = "other";
            EXPECT_FALSE(t.setup.sameBrackets(t.segmentation, &a, b));
        }
    }
}

} // namespace
