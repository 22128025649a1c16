#include "kits/xls/compoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <memory>

namespace EXCEL
{
namespace
{

// Streams above this are refused: a damaged header must not make the reader allocate gigabytes.
constexpr gsf_off_t maxStreamBytes = gsf_off_t(1) << 28;
// Deeper storages than this are refused (the directory of a hostile file can nest without end).
constexpr int maxDepth = 32;

struct objectRelease
{
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <class T> using gsfPointer = std::unique_ptr<T, objectRelease>;

void dropError(GError* error)
{
    if (error)
        g_error_free(error);
}

bool readStream(GsfInput* input, std::vector<std::uint8_t>& bytes)
{
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > maxStreamBytes)
        return false;
    bytes.resize(std::size_t(size));
    return size == 0 || gsf_input_read(input, std::size_t(size), bytes.data()) != nullptr;
}

bool readStorage(GsfInfile* storage, compoundEntry& entry, int depth)
{
    if (depth > maxDepth)
        return false;
    entry.isStorage = true;
    if (GSF_IS_INFILE_MSOLE(storage))
        gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(storage), entry.classId.data());
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i)
    {
        const char* name = gsf_infile_name_by_index(storage, i);
        gsfPointer<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!name || !child)
            return false;
        compoundEntry& sub = entry.children.emplace_back();
        sub.name = name;
        const bool isStorage = GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0;
        if (isStorage ? !readStorage(GSF_INFILE(child.get()), sub, depth + 1) : !readStream(child.get(), sub.bytes))
            return false;
    }
    return true;
}

bool writeStorage(GsfOutfile* storage, const compoundEntry& entry)
{
    if (GSF_IS_OUTFILE_MSOLE(storage))
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(storage), entry.classId.data());
    for (const compoundEntry& sub : entry.children)
    {
        gsfPointer<GsfOutput> child(gsf_outfile_new_child(storage, sub.name.c_str(), sub.isStorage));
        if (!child)
            return false;
        bool written = sub.isStorage ? writeStorage(GSF_OUTFILE(child.get()), sub)
                                     : sub.bytes.empty() || gsf_output_write(child.get(), sub.bytes.size(), sub.bytes.data());
        written = gsf_output_close(child.get()) && written;
        if (!written)
            return false;
    }
    return true;
}

} // namespace

bool readCompoundFile(const std::string& path, compoundEntry& root)
{
    GError* error = nullptr;
    gsfPointer<GsfInput> input(gsf_input_stdio_new(path.c_str(), &error));
    dropError(error);
    if (!input)
        return false;
    error = nullptr;
    gsfPointer<GsfInfile> file(gsf_infile_msole_new(input.get(), &error));
    dropError(error);
    if (!file)
        return false;
    compoundEntry read;
    if (!readStorage(file.get(), read, 0))
        return false;
    root = std::move(read);
    return true;
}

bool writeCompoundFile(const compoundEntry& root, std::vector<std::uint8_t>& bytes)
{
    gsfPointer<GsfOutput> memory(gsf_output_memory_new());
    if (!memory)
        return false;
    gsfPointer<GsfOutfile> file(gsf_outfile_msole_new(memory.get()));
    if (!file)
        return false;
    bool written = writeStorage(file.get(), root);
    written = gsf_output_close(GSF_OUTPUT(file.get())) && written;
    file.reset();
    if (!written)
        return false;
    const gsf_off_t size = gsf_output_size(memory.get());
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    if (size < 0 || (size > 0 && !data))
        return false;
    bytes.assign(data, data + size);
    return true;
}

} // namespace EXCEL
