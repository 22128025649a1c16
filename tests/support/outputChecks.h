// Checks of the files a program run leaves behind, made from outside: the faces of an STL file counted twice
// (by the engine's reader and from its raw bytes) and its surface's topology, the entries of a ZIP archive, the
// pages of a PDF document, the sheets of an XLS workbook and the well-formedness of an XML file, each read by a
// tool other than the program's own. Every check answers true or false with the reason of a refusal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace roveze_test
{

struct stlFindings
{
    bool binary = false;
    std::size_t faces = 0;       // as the engine's reader counts them
    std::size_t rawFaces = 0;    // as counted from the bytes: the binary count, or ASCII "facet normal"s
    std::size_t vertices = 0;    // after merging corners of equal coordinates
    std::size_t borderEdges = 0; // undirected edges of one face
    std::size_t nonManifoldEdges = 0;   // of three faces or more
    std::size_t misorientedEdges = 0;   // of two faces that run it the same way
    std::size_t degenerateFaces = 0;    // with a corner twice
};

// The faces of an STL file: false, with the reason, when the engine's reader refuses it, the raw bytes do not
// make a whole file (binary: 84 + 50 bytes per face; ASCII: as many "endfacet" as "facet normal"), or the two
// counts differ.
bool countStlFaces(const std::string& path, stlFindings& found, std::string& why);
// countStlFaces, then the surface of the vertex-merged faces: false unless every undirected edge is shared by
// exactly two faces running it in opposite directions and no face has a corner twice.
bool checkClosedStl(const std::string& path, stlFindings& found, std::string& why);

// The entry names of a ZIP archive in archive order, as zipinfo lists them.
bool listZipEntries(const std::string& path, std::vector<std::string>& names, std::string& why);

// The page count pdfinfo reads; false when it refuses the file.
bool countPdfPages(const std::string& path, unsigned& pages, std::string& why);

struct workbookSheet
{
    std::string name;
    std::size_t cells = 0; // cells not empty, blank ones with a format counted
};
// The sheets of an XLS workbook as python3-xlrd reads them; false when it refuses the file.
bool readXlsSheets(const std::string& path, std::vector<workbookSheet>& sheets, std::string& why);

// True when xmllint finds the file well-formed; otherwise what it says.
bool checkWellFormedXml(const std::string& path, std::string& why);

} // namespace roveze_test
