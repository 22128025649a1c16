#include "engine/renderer/gpuProgram.h"

#include <GL/glew.h>

#include <iostream>
#include <vector>

namespace RIR
{
namespace RENDERING
{

shaderSupport shaderSupport::query()
{
    shaderSupport s;
    if (!glGetString(GL_VERSION))
        return s;
    const bool glsl = GLEW_VERSION_2_0;
    s.vertexShader = glsl && GLEW_ARB_vertex_shader;
    s.fragmentShader = glsl && GLEW_ARB_fragment_shader;
    s.geometryShader = glsl && GLEW_EXT_geometry_shader4 && glProgramParameteriEXT;
    s.framebufferObjects = GLEW_EXT_framebuffer_object;
    s.floatTextures = GLEW_ARB_texture_float;
    s.drawBuffers = glsl && (GLEW_ARB_draw_buffers || GLEW_VERSION_2_0);
    s.gpuShader4 = GLEW_EXT_gpu_shader4;
    return s;
}

GPUShader::GPUShader(const std::string& text, int t, bool log) : GPUShader(text, t, log, shaderSupport::query())
{
}

GPUShader::GPUShader(const std::string& text, int t, bool log, const shaderSupport& s)
    : source(text), type(t), printLog(log), support(s)
{
    created = createShader();
    if (created && loadSource())
        compile();
}

GPUShader::~GPUShader()
{
    if (created)
        glDeleteShader(shaderName);
}

bool GPUShader::createShader()
{
    struct stage
    {
        bool shaderSupport::*offered;
        GLenum kind;
        const char* name;
    };
    static const stage stages[3] = {{&shaderSupport::vertexShader, GL_VERTEX_SHADER, "vertex"},
                                    {&shaderSupport::fragmentShader, GL_FRAGMENT_SHADER, "fragment"},
                                    {&shaderSupport::geometryShader, GL_GEOMETRY_SHADER_EXT, "geometry"}};
    if (type < ST_VERTEX || type > ST_GEOMETRY)
    {
        std::cout << "Warning : unknown shader type !" << std::endl;
        return false;
    }
    const stage& s = stages[type];
    if (!(support.*s.offered))
    {
        std::cout << "Warning : " << s.name << " shader not supported !" << std::endl;
        return false;
    }
    shaderName = glCreateShader(s.kind);
    if (shaderName == 0)
    {
        std::cout << "Warning : shader is not created !" << std::endl;
        return false;
    }
    return true;
}

bool GPUShader::loadSource()
{
    if (!created)
        return false;
    const GLchar* text = source.c_str();
    const GLint length = GLint(source.size());
    glShaderSource(shaderName, 1, &text, &length);
    return true;
}

bool GPUShader::compile()
{
    compiled = false;
    if (!created)
        return false;
    glCompileShader(shaderName);
    GLint status = GL_FALSE;
    glGetShaderiv(shaderName, GL_COMPILE_STATUS, &status);
    compiled = status == GL_TRUE;
    readInfoLog();
    if (printLog)
        printInfoLog();
    return compiled;
}

void GPUShader::readInfoLog()
{
    infoLog.clear();
    GLint length = 0;
    glGetShaderiv(shaderName, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
        return;
    std::vector<GLchar> text(std::size_t(length) + 1, 0);
    glGetShaderInfoLog(shaderName, length, nullptr, text.data());
    infoLog = text.data();
}

void GPUShader::printInfoLog()
{
    if (!infoLog.empty())
        std::cout << "InfoLog --->  shader\n" << infoLog << std::endl;
}

GPUProgram::GPUProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry,
                       int input, int output, int vertices)
    : GPUProgram(vertex, fragment, geometry, input, output, vertices, shaderSupport::query())
{
}

GPUProgram::GPUProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry,
                       int input, int output, int vertices, const shaderSupport& s)
    : geometryInput(input), geometryOutput(output), geometryVertices(vertices), support(s)
{
    const std::string* sources[3] = {&vertex, &fragment, &geometry};
    for (int i = 0; i < 3; ++i)
        if (!sources[i]->empty())
            shaders[i] = std::make_unique<GPUShader>(*sources[i], i, true, support);
    if (!support.vertexShader && !support.fragmentShader)
    {
        infoLog = "shaders not supported";
        return;
    }
    programName = glCreateProgram();
    setGeometryParameters();
    link();
}

GPUProgram::~GPUProgram()
{
    if (programName)
        detachShaders();
    for (std::unique_ptr<GPUShader>& s : shaders)
        s.reset();
    if (programName)
        glDeleteProgram(programName);
}

const GPUShader* GPUProgram::getShader(int type) const
{
    return type >= 0 && type < 3 ? shaders[type].get() : nullptr;
}

void GPUProgram::setGeometryParameters()
{
    const GPUShader* g = shaders[GPUShader::ST_GEOMETRY].get();
    if (!programName || !g || !g->isCreated() || !glProgramParameteriEXT)
        return;
    glProgramParameteriEXT(programName, GL_GEOMETRY_INPUT_TYPE_EXT, geometryInput);
    glProgramParameteriEXT(programName, GL_GEOMETRY_OUTPUT_TYPE_EXT, geometryOutput);
    glProgramParameteriEXT(programName, GL_GEOMETRY_VERTICES_OUT_EXT, geometryVertices);
}

void GPUProgram::attachShaders()
{
    if (attached)
        return;
    attached = true;
    for (const std::unique_ptr<GPUShader>& s : shaders)
        if (s && s->isCreated())
            glAttachShader(programName, s->getShaderName());
}

void GPUProgram::detachShaders()
{
    if (!attached)
        return;
    attached = false;
    for (const std::unique_ptr<GPUShader>& s : shaders)
        if (s && s->isCreated())
            glDetachShader(programName, s->getShaderName());
}

bool GPUProgram::link()
{
    linked = false;
    if (!programName)
        return false;
    bool complete = true;
    for (const std::unique_ptr<GPUShader>& s : shaders)
        if (s && !s->isCompiled())
            complete = false;
    attachShaders();
    glLinkProgram(programName);
    GLint status = GL_FALSE;
    glGetProgramiv(programName, GL_LINK_STATUS, &status);
    infoLog.clear();
    GLint length = 0;
    glGetProgramiv(programName, GL_INFO_LOG_LENGTH, &length);
    if (length > 0)
    {
        std::vector<GLchar> text(std::size_t(length) + 1, 0);
        glGetProgramInfoLog(programName, length, nullptr, text.data());
        infoLog = text.data();
    }
    if (!complete && infoLog.empty())
        infoLog = "a shader did not compile";
    linked = complete && status == GL_TRUE;
    return linked;
}

bool GPUProgram::reload()
{
    if (!programName)
        return false;
    detachShaders();
    bool reported = false;
    for (const std::unique_ptr<GPUShader>& s : shaders)
    {
        if (!s)
            continue;
        if (!s->loadSource() || !s->compile())
        {
            if (!reported)
                std::cout << "reload fail, maybe missing file" << std::endl;
            reported = true;
            break;
        }
    }
    setGeometryParameters();
    const bool result = link();
    for (auto& u : uniforms)
        u.second = glGetUniformLocation(programName, u.first.c_str());
    for (auto& a : attributes)
        a.second = glGetAttribLocation(programName, a.first.c_str());
    textures.clear();
    return result;
}

int GPUProgram::uniformLocation(const std::string& name)
{
    auto found = uniforms.find(name);
    if (found != uniforms.end())
        return found->second;
    const int location = linked ? glGetUniformLocation(programName, name.c_str()) : -1;
    uniforms[name] = location;
    return location;
}

int GPUProgram::attributeLocation(const std::string& name)
{
    auto found = attributes.find(name);
    if (found != attributes.end())
        return found->second;
    const int location = linked ? glGetAttribLocation(programName, name.c_str()) : -1;
    attributes[name] = location;
    return location;
}

void GPUProgram::setUniform(const std::string& name, float value)
{
    const int location = uniformLocation(name);
    if (location >= 0)
        glUniform1f(location, value);
}

void GPUProgram::setUniform(const std::string& name, int value)
{
    const int location = uniformLocation(name);
    if (location >= 0)
        glUniform1i(location, value);
}

void GPUProgram::enable()
{
    if (!linked)
        return;
    glUseProgram(programName);
    for (const auto& t : textures)
    {
        glActiveTexture(t.second.first);
        glBindTexture(t.second.second, t.first);
        glEnable(t.second.second);
    }
}

void GPUProgram::disable()
{
    if (!linked)
        return;
    for (auto t = textures.rbegin(); t != textures.rend(); ++t)
    {
        glActiveTexture(t->second.first);
        glDisable(t->second.second);
    }
    if (!textures.empty())
        glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}

void GPUProgram::addTexture(const std::string& sampler, int samplerValue, unsigned int target, unsigned int texture)
{
    if (!linked)
        return;
    auto held = textures.find(texture);
    const unsigned int unit = held != textures.end() ? held->second.first : GL_TEXTURE0 + unsigned(textures.size());
    glPushAttrib(GL_TEXTURE_BIT);
    glActiveTexture(unit);
    glBindTexture(target, texture);
    glEnable(target);
    setUniform(sampler, samplerValue);
    textures[texture] = std::make_pair(unit, target);
    glDisable(target);
    glPopAttrib();
}

unsigned int GPUProgram::getTextureUnit(unsigned int texture) const
{
    auto held = textures.find(texture);
    return held != textures.end() ? held->second.first : 0u;
}

} // namespace RENDERING
} // namespace RIR
