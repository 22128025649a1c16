// Checks that every language table under resources/languages gives each of the ids a text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>

namespace roveze_test
{

inline void expectTextsInEveryLanguageTable(std::initializer_list<unsigned> ids)
{
    int tables = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ROVEZE_SOURCE_DIR) + "/resources/languages"))
    {
        if (entry.path().extension() != ".tsv")
            continue;
        ++tables;
        SCOPED_TRACE(entry.path().string());
        std::map<unsigned, std::string> texts;
        std::ifstream table(entry.path());
        for (std::string line; std::getline(table, line);)
            if (!line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('\t') != std::string::npos)
                texts[unsigned(std::stoul(line))] = line.substr(line.find('\t') + 1);
        for (unsigned id : ids)
            EXPECT_FALSE(texts[id].empty()) << id;
    }
    EXPECT_EQ(tables, 3);
}

} // namespace roveze_test
