// Test program standing in for the scanner program. Started with "--wait" it stays until it is ended
// (at most five minutes), so that a test sees it among the running processes under the name of its
// file. Otherwise it writes its arguments, one a line, and then "cwd=" with its working folder to the
// file that $ROVEZE_STAND_IN_RECORD names, through a temporary file renamed into place, so that a
// reader sees the record whole or not at all.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--wait") == 0)
    {
        alarm(300);
        for (;;)
            pause();
    }
    const char* record = std::getenv("ROVEZE_STAND_IN_RECORD");
    if (!record || !*record)
        return 2;
    std::string text;
    for (int i = 0; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof(folder)))
        return 3;
    text += std::string("cwd=") + folder + "\n";
    const std::string partial = std::string(record) + ".partial";
    FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out)
        return 4;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written)
        return 5;
    return std::rename(partial.c_str(), record) == 0 ? 0 : 6;
}
