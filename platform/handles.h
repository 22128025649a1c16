// Handle types of the Windows interfaces the engine keeps; opaque pointers here.
#pragma once

struct HINSTANCE__;
// A loaded module: the running executable or a library.
typedef HINSTANCE__* HINSTANCE;

struct HRSRC__;
// A resource found in a module.
typedef HRSRC__* HRSRC;
