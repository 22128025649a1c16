#include "engine/io/xmlNesting.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using RIR::IO::XML::detail::measureXmlNesting;

namespace
{

// How deep the parser itself went: every element it entered stays in its
// tree, also when it stopped with an error.
int parserDepth(const std::string& text)
{
    std::string padded = text;
    padded.append(16, '\0');
    TiXmlDocument doc;
    doc.Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> stack{{&doc, 0}};
    while (!stack.empty())
    {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
        {
            const int d = depth + (c->ToElement() ? 1 : 0);
            deepest = std::max(deepest, d);
            stack.push_back({c, d});
        }
    }
    return deepest;
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

TEST(xmlNesting, countsOnlyElementsThatStayOpen)
{
    struct Case
    {
        std::string text;
        int deepest;
        size_t firstElementEnd;
    } cases[] = {
        {"", 0, std::string::npos},
        {"<a/>", 1, 4},
        {"<?xml version=\"1.0\"?><!--x--><a><b/><c>t</c></a><d><e/></d>", 2, 48},
        {"<a><!--<b><c>--><![CDATA[<b><c>]]><b x=\"<c><d>\" y='<c>'/></a>", 2, 61},
        {"<a>\n<b  z = \"1\" >\n</b></a>", 2, 26},
        {"<!DOCTYPE a><?pi <b> ?><a>", 1, std::string::npos},
        {"</x></x><a></a>", 1, 15},
        {"<a><b><c></c></b>", 3, std::string::npos},
    };
    for (const Case& c : cases)
    {
        const auto n = measureXmlNesting(c.text);
        EXPECT_EQ(n.deepest, c.deepest) << c.text;
        EXPECT_EQ(n.firstElementEnd, c.firstElementEnd) << c.text;
    }
}

// Texts that hide end tags from the parser while showing them to a naive scan.
TEST(xmlNesting, endTagsThatTheParserStepsOverDoNotCount)
{
    const struct Case
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"character reference", repeat("<a>&#x</a>x;", 50)},
        {"decimal reference", repeat("<a>&#</a>#;", 50)},
        {"utf-8 lead byte", "<?xml version=\"1.0\"?>" + repeat("<a>\xE2</a>", 50)},
        {"utf-8 lead in a value", "<?xml version=\"1.0\"?>" + repeat("<a v=\"\xE2\"></a>\">", 50)},
        {"byte-order mark", "\xEF\xBB\xBF" + repeat("<a>\xF0</a>", 50)},
        {"quoted declaration value", repeat("<a><?xml version=\"></a>\"?>", 50)},
    };
    for (const Case& c : cases)
    {
        const int parsed = parserDepth(c.text);
        EXPECT_GE(parsed, 50) << c.what << ": the parser no longer nests here";
        EXPECT_GE(measureXmlNesting(c.text).deepest, parsed) << c.what;
    }
}

// Random markup soups: the scan never sees less nesting than the parser.
TEST(xmlNesting, neverBelowTheParser)
{
    const std::vector<std::string> tokens = {"<a>",
                                             "</a>",
                                             "<b>",
                                             "</b>",
                                             "<a/>",
                                             "<a ",
                                             "x=",
                                             "\"",
                                             "'",
                                             ">",
                                             "/>",
                                             "/",
                                             "=",
                                             " ",
                                             "\n",
                                             "<!--",
                                             "-->",
                                             "--",
                                             "<![CDATA[",
                                             "]]>",
                                             "]",
                                             "<!DOCTYPE a ",
                                             "<!",
                                             "<?xml ",
                                             "<?XML ",
                                             "version=",
                                             "encoding=\"latin1\"",
                                             "encoding='utf-8'",
                                             "?>",
                                             "<?pi ",
                                             "&#x",
                                             "&#",
                                             "x;",
                                             "#;",
                                             ";",
                                             "&amp;",
                                             "&",
                                             "t",
                                             "\xE2",
                                             "\xF0",
                                             "\xC3",
                                             "\xEF\xBB\xBF",
                                             "\xEF\xBF\xBE",
                                             "<",
                                             "<_",
                                             "<1",
                                             "\t"};
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> length(1, 60);
    for (int round = 0; round < 30000; ++round)
    {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += tokens[pick(random)];
        const int parsed = parserDepth(text);
        const int scanned = measureXmlNesting(text).deepest;
        ASSERT_GE(scanned, parsed) << testing::PrintToString(text);
    }
}
