// GLSL shaders and programs over the OpenGL 2.0 entry points, and the record of what the driver offers
// for them. Every operation needs the context current that the object was made in. Failures are kept with
// the driver's info log (and printed with the print-log flag); nothing aborts.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace RIR
{
namespace RENDERING
{

// What the current context offers for shader effects; query reads it from the driver.
struct shaderSupport
{
    bool vertexShader = false;
    bool fragmentShader = false;
    bool geometryShader = false;
    bool framebufferObjects = false;
    bool floatTextures = false;
    bool drawBuffers = false;
    bool gpuShader4 = false;

    // All false without a current context whose extensions were loaded.
    static shaderSupport query();
    // Everything the two-pass radiance-scaling effect needs.
    bool radianceScaling() const
    {
        return vertexShader && fragmentShader && framebufferObjects && floatTextures && drawBuffers;
    }
};

class GPUShader
{
public:
    enum SHADER_TYPE : int
    {
        ST_VERTEX = 0,
        ST_FRAGMENT = 1,
        ST_GEOMETRY = 2,
    };

    // Creates the shader when the driver has its stage, loads the source and compiles it.
    GPUShader(const std::string& source, int type, bool printLog);
    GPUShader(const std::string& source, int type, bool printLog, const shaderSupport& support);
    virtual ~GPUShader();
    GPUShader(const GPUShader&) = delete;
    GPUShader& operator=(const GPUShader&) = delete;

    // The driver's shader object of the stage; false (with a warning on the standard output) when the
    // stage is missing, the type unknown or the driver made none.
    bool createShader();
    bool loadSource();
    // Compiles the loaded source; false with the info log kept when it does not compile.
    bool compile();
    // Prints the info log (when not empty) to the standard output.
    void printInfoLog();

    bool isCreated() const { return created; }
    bool isCompiled() const { return compiled; }
    int getType() const { return type; }
    unsigned int getShaderName() const { return shaderName; }
    const std::string& getSource() const { return source; }
    const std::string& getInfoLog() const { return infoLog; }

private:
    void readInfoLog();

    std::string source;
    int type;
    unsigned int shaderName = 0;
    bool printLog;
    bool created = false;
    bool compiled = false;
    shaderSupport support;
    std::string infoLog;
};

class GPUProgram
{
public:
    // A shader for every non-empty source, linked into one program. The geometry values matter only with
    // a geometry source.
    GPUProgram(const std::string& vertexSource, const std::string& fragmentSource,
               const std::string& geometrySource, int geometryInput, int geometryOutput, int geometryVertices);
    GPUProgram(const std::string& vertexSource, const std::string& fragmentSource,
               const std::string& geometrySource, int geometryInput, int geometryOutput, int geometryVertices,
               const shaderSupport& support);
    virtual ~GPUProgram();
    GPUProgram(const GPUProgram&) = delete;
    GPUProgram& operator=(const GPUProgram&) = delete;

    // Attaches the shaders and links; false, with the info log kept, when a shader is missing or did not
    // compile or the link fails.
    bool link();
    // Compiles the shaders again, links, queries every known uniform and attribute location again and
    // forgets the bound textures; the result of link.
    bool reload();
    // The location of a uniform (queried on first use); -1 when the program has none of that name.
    int uniformLocation(const std::string& name);
    int attributeLocation(const std::string& name);
    // Both need the program enabled; unknown names are ignored.
    void setUniform(const std::string& name, float value);
    void setUniform(const std::string& name, int value);
    // Makes the program current and binds its textures to their units.
    void enable();
    void disable();
    // Binds a texture to the sampler (value = the sampler's unit number) on a unit of its own: the one it
    // already has, else the next free unit. Needs the program enabled.
    void addTexture(const std::string& sampler, int samplerValue, unsigned int target, unsigned int texture);
    // The unit constant the texture is bound to (GL_TEXTURE0 + n); 0 when it is not bound.
    unsigned int getTextureUnit(unsigned int texture) const;

    bool isLinked() const { return linked; }
    unsigned int getProgramName() const { return programName; }
    const GPUShader* getShader(int type) const;
    const std::string& getInfoLog() const { return infoLog; }

private:
    void attachShaders();
    void detachShaders();
    void setGeometryParameters();

    // Vertex, fragment and geometry stage; null when absent.
    std::unique_ptr<GPUShader> shaders[3];
    unsigned int programName = 0;
    bool linked = false;
    bool attached = false;
    std::map<std::string, int> uniforms;
    std::map<std::string, int> attributes;
    // Texture name -> (unit constant, target).
    std::map<unsigned int, std::pair<unsigned int, unsigned int>> textures;
    int geometryInput;
    int geometryOutput;
    int geometryVertices;
    shaderSupport support;
    std::string infoLog;
};

} // namespace RENDERING
} // namespace RIR
