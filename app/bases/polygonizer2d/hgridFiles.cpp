// The grid's TECPLOT debug files.
#include "app/bases/polygonizer2d/hgrid.h"

#include "engine/io/safeFile.h"
#include "engine/system/pathUtilities.h"

#include <unordered_map>

namespace RIR
{
namespace POLYGONIZER2D
{

void HGrdTri::WriteCell(std::FILE* stream) const
{
    std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
    std::fprintf(stream, "ZONE T=\"TRIANGLES\", ");
    std::fprintf(stream, "N=%2ld, ", 3L);
    std::fprintf(stream, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", 1L);
    std::fprintf(stream, "%lg %lg\n%lg %lg\n%lg %lg\n", Node(0).x, Node(0).y, Node(1).x, Node(1).y, Node(2).x,
                 Node(2).y);
    std::fprintf(stream, "1 2 3 3\n");
}

void HGrid::WriteGrid(std::FILE* stream) const
{
    std::fprintf(stream, "TITLE = \"surface\"\n");
    std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
    std::fprintf(stream, "ZONE T=\"TRIANGLES\", ");
    std::fprintf(stream, "N=%2ld, ", static_cast<long>(nodes.size()));
    std::fprintf(stream, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", static_cast<long>(cells.size()));
    std::unordered_map<const HGrdPnt*, long> numbers;
    long number = 0;
    for (const auto& node : nodes)
    {
        numbers[node.get()] = ++number;
        std::fprintf(stream, "%20.10lg %20.10lg\n", node->x, node->y);
    }
    const auto numberOf = [&](NodeHandle node)
    {
        const auto known = node == nodes.end() ? numbers.end() : numbers.find(node->get());
        return known == numbers.end() ? 0L : known->second;
    };
    for (const auto& cell : cells)
        std::fprintf(stream, "%9ld %9ld %9ld %9ld\n", numberOf(cell->N[0]), numberOf(cell->N[1]),
                     numberOf(cell->N[2]), numberOf(cell->N[2]));
}

void HGrid::WriteFront(const CollFSeg& front, std::FILE* stream) const
{
    std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
    std::fprintf(stream, "ZONE I=%d F=POINT\n", static_cast<int>(front.size()) + 1);
    if (front.empty())
        return;
    std::fprintf(stream, "%lg %lg\n", (*front.front()->N0)->x, (*front.front()->N0)->y);
    for (const auto& seg : front)
        std::fprintf(stream, "%lg %lg\n", (*seg->N1)->x, (*seg->N1)->y);
}

void HGrid::WriteDebugFile(const char* name, const std::function<void(std::FILE*)>& writer) const
{
    if (debugFolder.empty())
        return;
    IO::safeFileWriter file;
    if (!file.open(SYSTEM::joinPath(debugFolder, name)))
        return;
    writer(file.stream());
    // A debug file that cannot be written is left as it was; the failure it documents is reported anyway.
    (void)file.commit();
}

} // namespace POLYGONIZER2D
} // namespace RIR
