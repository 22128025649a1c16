// The steps that the binary mesh files of the editable mesh share: one memory image per file,
// saved safely, and the timing lines on the standard output (internal to the file formats).
#pragma once

#include "engine/io/fileBlock.h"
#include "engine/io/safeFile.h"
#include "engine/mesh/editMesh.h"
#include "engine/system/timer.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <vector>

namespace RIR
{
namespace IO
{
namespace detail
{

// Writes the image; on success prints the save line.
inline bool saveMeshImage(const char* path, const std::vector<char>& bytes, SYSTEM::timer& clock)
{
    if (!path || !saveFileSafely(path, bytes.data(), bytes.size()))
        return false;
    std::cout << "editMesh::save() file save done, elapsed " << clock.elapsed() << " msecs" << std::endl;
    return true;
}

// Reads the whole file, parses it with parse(data, length) (files of 2 GiB or more are refused,
// as positions inside them are signed 32-bit), grows the mesh's flag arrays whatever the result
// and prints the load line, or the open-error line when the file cannot be read.
template <class Parse> bool loadMeshImage(MESH::editMesh& mesh, const char* path, Parse parse)
{
    SYSTEM::timer clock;
    fileBlock file;
    if (!path || !file.read(path))
    {
        std::cout << "editMesh::load() " << (path ? path : "") << "<<open error, elapsed " << clock.elapsed()
                  << " msecs" << std::endl;
        return false;
    }
    const long readTime = clock.elapsed();
    const bool parsed = file.size() <= std::size_t(std::numeric_limits<std::int32_t>::max()) &&
                        parse(file.chars(), std::uint32_t(file.size()));
    mesh.checkMeshState();
    std::cout << "editMesh::load() file open done, elapsed " << clock.elapsed() << " msecs, read time "
              << readTime << " msecs" << std::endl;
    return parsed;
}

} // namespace detail
} // namespace IO
} // namespace RIR
