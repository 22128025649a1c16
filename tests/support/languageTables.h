// The language tables under resources/languages, and the check that each gives the ids a text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>

namespace roveze_test
{

// Each table under resources/languages by its path: the texts by id.
inline std::map<std::string, std::map<unsigned, std::string>> readLanguageTables()
{
    std::map<std::string, std::map<unsigned, std::string>> tables;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ROVEZE_SOURCE_DIR) + "/resources/languages"))
    {
        if (entry.path().extension() != ".tsv")
            continue;
        std::map<unsigned, std::string>& texts = tables[entry.path().string()];
        std::ifstream table(entry.path());
        for (std::string line; std::getline(table, line);)
            if (!line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('\t') != std::string::npos)
                texts[unsigned(std::stoul(line))] = line.substr(line.find('\t') + 1);
    }
    return tables;
}

inline void expectTextsInEveryLanguageTable(std::initializer_list<unsigned> ids)
{
    const auto tables = readLanguageTables();
    for (const auto& table : tables)
    {
        SCOPED_TRACE(table.first);
        for (unsigned id : ids)
            EXPECT_NE(table.second.count(id) ? table.second.at(id) : std::string(), std::string()) << id;
    }
    EXPECT_EQ(tables.size(), 3u);
}

} // namespace roveze_test
