// Build tool: writes the attachment, label-glyph and bracket library files that come with the program
// into the program folder (see app/attachments/attachmentAssets.h).
//
//   attachmentAssetsTool <program folder> <stamp file>
#include "app/attachments/attachmentAssets.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: attachmentAssetsTool <program folder> <stamp file>\n");
        return 2;
    }
    if (!writeAttachmentAssets(argv[1]))
    {
        std::fprintf(stderr, "attachmentAssetsTool: the library files could not be written into %s\n", argv[1]);
        return 1;
    }
    std::ofstream stamp(argv[2]);
    return stamp ? 0 : 1;
}
