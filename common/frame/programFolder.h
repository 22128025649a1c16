// The program folder as the application frame sees it: the running executable's folder, ending with '/',
// unless another folder was set in its place (the tests point it at a prepared folder).
#pragma once

#include <string>

void getProgramFolder(std::string& out);
// Empty: back to the executable's folder.
void setProgramFolder(const std::string& folder);
