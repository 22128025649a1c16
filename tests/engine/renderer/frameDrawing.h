// What the real-window frame tests draw and read: a clear to one background, a red square, and pixels
// as comparable colours.
#pragma once

#include <GL/glew.h>

#include <ostream>

namespace roveze_test
{

// The background every frame test clears to, as the pixels read it back (0.2, 0.4, 0.6).
inline void clearFrame()
{
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A red quad from (x0, y0) to (x1, y1) in the plane z = 0, facing the camera.
inline void drawSquare(float x0, float y0, float x1, float y1)
{
    glColor3ub(220, 40, 30);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, 0.0f);
    glVertex3f(x1, y0, 0.0f);
    glVertex3f(x1, y1, 0.0f);
    glVertex3f(x0, y1, 0.0f);
    glEnd();
}

struct rgb
{
    int r, g, b;
    bool operator==(const rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

} // namespace roveze_test
