// Shader programs on a real context: the error messages with file names and
// the driver's log, #defines given to a program, uniforms the compiler
// dropped, the pool of the game's programs with the uniforms each must offer,
// and the exact sRGB decoding of the linear-light variants.
#include "gl/fbo.h"
#include "gl/shaders.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "support/glcontext.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds Shader programs from small GLSL files and from the game's pool, and checks what the
// wrapper, the driver and the log report about them. The error tests write a source into a
// temporary directory and compare the exception's text with the very path they passed in. The pool
// tests ask a linked program for its active uniforms, or draw with it into a float texture and
// compare the pixel with the sRGB curve worked out on the CPU. GL state and the frame's
// colour-space switch outlive a single test, so helpers that change them must put back what later
// tests depend on.
const char* const FLAT_VERTEX = "#version 120\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";

// GoogleTest makes a new fixture object for each test, so every test has its own TempDir and names
// such as ok.vs can be reused.
class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGLContext(); }

    // Returns the full path, which is both what Shader is given and what the expected messages are
    // built from.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string file = dir.file(name);
        writeFileBytes(file, text);
        return file;
    }

    TempDir dir;
};

TEST_F(ShaderTest, CompileErrorNamesTheFileAndCarriesTheDriversLog)
{
    const std::string vs = write("ok.vs", FLAT_VERTEX);
    const std::string fs = write("broken.fs", "#version 120\nvoid main()\n{\n    gl_FragColor = vec4(nope);\n}\n");
    try {
        Shader shader(vs, fs);
        // FAIL records the failure and returns from the test, so the checks in the handler run
        // only when the constructor threw.
        FAIL() << "a fragment stage that does not compile was accepted";
    } catch (const CompileError& error) {
        const std::string prefix = "CompileError : Cannot compile " + fs + "\nLOG :\n";
        const std::string message = error.what();
        ASSERT_EQ(message.substr(0, prefix.size()), prefix);
        // The search starts behind the prefix, so the name has to come from the driver's log and
        // not from the part the wrapper wrote.
        EXPECT_NE(message.find("nope", prefix.size()), std::string::npos) << message;
    }
}

TEST_F(ShaderTest, MissingOrEmptySourceIsACompileErrorNamingTheFile)
{
    const std::string vs = write("ok.vs", FLAT_VERTEX);
    // The first path is never written, the second file exists but holds no bytes; both must end in
    // the same kind of error.
    for (const std::string& fs : {dir.file("absent.fs"), write("empty.fs", "")}) {
        SCOPED_TRACE(fs);
        try {
            Shader shader(vs, fs);
            FAIL() << "a program was built without a fragment source";
        } catch (const CompileError& error) {
            // rfind with start position 0 can match only at index 0, so this is a "starts with"
            // test; a message that merely contains the text gives npos. What follows LOG is left
            // open, as it differs between the two cases.
            EXPECT_EQ(std::string(error.what()).rfind("CompileError : Cannot compile " + fs + "\nLOG :\n", 0), 0u)
                << error.what();
        }
    }
}

TEST_F(ShaderTest, DefinesFollowTheDirectivesAndKeepTheFilesLineNumbers)
{
    const std::string vs = write("ok.vs", FLAT_VERTEX);
    // GLSL accepts only comments and white space before #version, so a define put at the very top
    // would make this file invalid. The require line also stops the build on a driver without that
    // extension.
    const std::string fs = write("tinted.fs", "#version 120\n"
                                              "#extension GL_ARB_shader_texture_lod : require\n"
                                              "#ifdef TINT\n"
                                              "uniform vec4 tint;\n"
                                              "#else\n"
                                              "const vec4 tint = vec4(1.0);\n"
                                              "#endif\n"
                                              "void main()\n"
                                              "{\n"
                                              "    gl_FragColor = tint;\n"
                                              "}\n");
    Shader plain(vs, fs);
    // Without the define, tint is a constant and so has no uniform location; with it, the same
    // name is a uniform that main reads.
    EXPECT_THROW(plain.uniformLocation("tint"), NotFoundUniformError);
    Shader tinted(vs, fs, {"TINT"});
    EXPECT_NO_THROW(tinted.uniformLocation("tint"));

    // The fault on line 4 of the file is reported on line 4.
    const std::string broken = write("broken.fs", "#version 120\n"
                                                  "void main()\n"
                                                  "{\n"
                                                  "    gl_FragColor = vec4(SHADE);\n"
                                                  "}\n");
    try {
        // The first define carries a name and a replacement, so vec4(SHADE) becomes vec4(nope) and
        // the log can show that the define reached the compiler. The second adds another inserted
        // line, which would push the reported number further off if it were counted.
        Shader shader(vs, broken, {"SHADE nope", "UNUSED"});
        FAIL() << "an undefined name compiled";
    } catch (const CompileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("nope"), std::string::npos) << message;
        // Expects the driver to write the line between a colon and an opening bracket, as in 0:4(.
        EXPECT_NE(message.find(":4("), std::string::npos) << message;
    }
}

TEST_F(ShaderTest, LinkErrorNamesBothFiles)
{
    // Compiles on its own, but a program needs a main in its vertex stage.
    const std::string vs = write("nomain.vs", "#version 120\nvoid helper()\n{\n}\n");
    const std::string fs = write("ok.fs", "#version 120\nvoid main()\n{\n    gl_FragColor = vec4(1.0);\n}\n");
    LogCapture log;
    try {
        Shader shader(vs, fs);
        FAIL() << "a program without a vertex main was linked";
    } catch (const LinkError& error) {
        EXPECT_EQ(std::string(error.what()), "LinkError : Cannot link shader (" + vs + " + " + fs + ")");
    }
    EXPECT_EQ(log.count(Logger::INFO, "> compiling shader " + vs + " + " + fs), 1);
    // The opening line is logged before the build is tried; a failed link must leave it without
    // its closing partner.
    EXPECT_EQ(log.count(Logger::INFO, "< compiling shader"), 0);
}

TEST_F(ShaderTest, UniformsThatAreAbsentOrNeverReadAreNotFound)
{
    const std::string vs = write("ok.vs", FLAT_VERTEX);
    const std::string fs = write("uniforms.fs", "#version 120\n"
                                                "uniform float used;\n"
                                                "uniform float unused;\n"
                                                "void main()\n{\n    gl_FragColor = vec4(used);\n}\n");
    Shader shader(vs, fs);
    // Being read by main keeps this uniform active, whereas the linker may drop one that is only
    // declared, and GL then reports it just like a name that was never there.
    EXPECT_NO_THROW(shader.setFloat("used", 0.5f));
    for (const char* name : {"unused", "absent"}) {
        try {
            shader.setFloat(name, 1.0f);
            FAIL() << name << " was found";
        } catch (const NotFoundUniformError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Not found uniform \"") + name + "\"");
        }
    }
}

TEST_F(ShaderTest, SourcesKeepTheirLineBreaksWhateverTheFileEndsWith)
{
    // A comment line swallows the code after it unless every line gets its
    // break back; CR LF files and a last line without a break must build too.
    const std::string vs = write("crlf.vs", "#version 120\r\n// comment\r\nvoid main()\r\n{\r\n    gl_Position = "
                                            "ftransform();\r\n}");
    const std::string fs = write("last.fs", "#version 120\n// comment\nvoid main()\n{\n    gl_FragColor = "
                                            "vec4(1.0);\n}\n// no break after this line");
    EXPECT_NO_THROW(Shader(vs, fs));
}

TEST_F(ShaderTest, SettersUseTheProgramAndDestructionLeavesTheCache)
{
    const std::string vs = write("ok.vs", FLAT_VERTEX);
    const std::string fs = write("value.fs", "#version 120\nuniform float value;\nvoid main()\n{\n"
                                             "    gl_FragColor = vec4(value);\n}\n");
    // Held as a reference across the shader's whole life: the same object is looked at while the
    // program is bound and again after it is gone.
    const GLState::Bindings& bindings = GLState::current()->bindings();
    {
        Shader shader(vs, fs);
        shader.setFloat("value", 0.25f);
        // No use() was called here. glUniform calls act on the current program, so the setter has
        // to make its own program current first.
        EXPECT_EQ(bindings.program, &shader);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(static_cast<GLuint>(program), shader.program());
    }
    // The shader died with the block above. A pointer left in the cache would dangle, and a later
    // Shader at the same address could be taken for the one already in use.
    EXPECT_EQ(bindings.program, nullptr);
}

// The uniforms each game program offers; the program sets them by name.
struct ProgramUniforms {
    const char* name;
    std::set<std::string> uniforms;
};

// The sets are compared for equality, so a uniform added to or dropped from a program needs a
// change here too. An empty set means that the program may have no active uniform of its own. The
// number of entries also feeds the expected count of log lines.
const std::vector<ProgramUniforms> PROGRAMS = {
    {"blit", {"tex"}},
    {"blitsrgb", {"tex"}},
    {"put", {}},
    {"putsrgb", {}},
    {"font", {"tex", "fill", "isRGBLinear"}},
    {"pyramid", {"tex", "level", "tapStep"}},
    {"surface", {"invCameraMatrix"}},
    {"bodyball", {"isRGBLinear"}},
    {"border", {"tex", "isRGBLinear", "stop0", "stop1", "stop2", "stop3", "stop4"}},
    {"final", {"tex", "fineTex", "wideTex", "PPAmount", "HFAmount", "blurAmount", "curve", "curveTop"}},
};

// Asks the linked program and not its source, so a uniform that is declared but was optimised away
// is missing from the result.
std::set<std::string> activeUniforms(GLuint program)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::set<std::string> names;
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        if (std::string(name).rfind("gl_", 0) != 0) // built-in state is not the program's own
            names.insert(name);
    }
    return names;
}

TEST_F(ShaderTest, PoolLoadsEveryProgramOnceEachOfferingExactlyItsUniforms)
{
    // Must exist before the pool: the load lines are counted before the first get(), so they have
    // to come from the pool's constructor.
    LogCapture log;
    ShaderPool pool;
    // Every program, and the body balls' variants for the eyes and the
    // power-ups.
    EXPECT_EQ(log.count(Logger::INFO, ">load shader"), static_cast<int>(PROGRAMS.size()) + 2);
    EXPECT_EQ(log.count(Logger::INFO, ">load shader bodyball #define FLAT"), 1);
    EXPECT_EQ(log.count(Logger::INFO, ">load shader bodyball #define POWERUP"), 1);
    // Collects addresses: ten names must give ten different objects, so no two programs share one.
    std::set<const Shader*> distinct;
    for (const ProgramUniforms& program : PROGRAMS) {
        Shader& shader = pool.get(program.name);
        distinct.insert(&shader);
        EXPECT_EQ(activeUniforms(shader.program()), program.uniforms) << program.name;
        for (const std::string& uniform : program.uniforms)
            EXPECT_NO_THROW(shader.uniformLocation(uniform)) << program.name << " " << uniform;
    }
    EXPECT_EQ(distinct.size(), PROGRAMS.size());
    // Already loaded: the same object, and nothing logged.
    EXPECT_EQ(&pool.get("final"), &pool.get("final"));
    // Every program, and the body balls' variants for the eyes and the
    // power-ups.
    EXPECT_EQ(log.count(Logger::INFO, ">load shader"), static_cast<int>(PROGRAMS.size()) + 2);
    // The counts are the same as before the lookups, which shows that get() loaded nothing again.
    EXPECT_EQ(log.count(Logger::INFO, ">load shader bodyball #define FLAT"), 1);
    EXPECT_EQ(log.count(Logger::INFO, ">load shader bodyball #define POWERUP"), 1);
}

TEST_F(ShaderTest, BlitAndPutFollowTheFramesColourSpace)
{
    ShaderPool pool;
    // The switch is global and would leak into later tests. The EXPECT checks in the loop carry on
    // after a failure, so the restore below is still reached.
    const bool saved = frameInLinearLight();
    for (bool linear : {true, false}) {
        setFrameInLinearLight(linear);
        EXPECT_EQ(&pool.blitShader(), &pool.get(linear ? "blitsrgb" : "blit")) << linear;
        EXPECT_EQ(&pool.putShader(), &pool.get(linear ? "putsrgb" : "put")) << linear;
    }
    setFrameInLinearLight(saved);
}

double srgbToLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Draws a full-target quad into a float texture and reads the centre back.
std::vector<float> drawIntoFloatTarget(Shader& shader, float r, float g, float b, float a)
{
    // A float format keeps results above 1 and avoids 8-bit steps of about 0.004, far coarser than
    // the tolerances used. Declared before the FBO, the texture is destroyed after it.
    Texture2D target(Texture::RGBA32F);
    target.setImage(0, 8, 8, Texture::Format::RGBA, Texture::FLOAT, nullptr, false);
    FBO fbo;
    fbo.color(0).texture = &target;
    fbo.color(0).kind = GL_TEXTURE_2D;
    fbo.color(0).attach();
    fbo.use();
    glViewport(0, 0, 8, 8);
    // With both matrices at identity, corners at -1 and 1 are already clip coordinates and cover
    // the whole 8 x 8 viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The target starts without defined contents, so blending a colour of alpha 0.25 could mix
    // them in; the other tests could drop the quad's fragments.
    GLState::current()->disable({GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST});
    // With clamping on, a tint of 1.2 could be cut to 1 before the shader decodes it.
    GLState::current()->clampColor(false, false, false);
    shader.use();
    glBegin(GL_QUADS);
    // Colour and texture coordinate are current state that each glVertex picks up, so they are set
    // once, ahead of all four corners. The quad is therefore uniform and one pixel speaks for all.
    glColor4f(r, g, b, a);
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    // No expected channel is negative, so a read that fails shows up as -1.
    std::vector<float> pixel(4, -1.0f);
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
    GLState::current()->check();
    // Leaves the local framebuffer before it and its texture are destroyed on return.
    FBO(true).use();
    return pixel;
}

TEST_F(ShaderTest, LinearLightVariantsDecodeSrgbExactly)
{
    ShaderPool pool;
    // Both branches of the curve, the joint, and a tint above 1.
    const float values[] = {0.02f, 0.04045f, 0.5f, 0.8f, 1.2f};
    for (float value : values) {
        std::vector<float> put = drawIntoFloatTarget(pool.get("putsrgb"), value, 0.0f, 1.0f, 0.25f);
        // The tolerance grows with the result: about 0.0001 for 0.02, but about 0.00025 for 1.2,
        // whose decoded value is near 1.517.
        EXPECT_NEAR(put[0], srgbToLinear(value), 1e-4 + 1e-4 * srgbToLinear(value)) << value;
        EXPECT_NEAR(put[2], 1.0f, 1e-4);
        EXPECT_NEAR(put[3], 0.25f, 1e-6) << "alpha is linear already";
    }

    // blitsrgb decodes the picture too: a byte-valued texel times a white tint.
    Texture2D picture(Texture::RGBA);
    // The bytes reach both parts of the curve: 128 / 255 is about 0.502 and decodes to about
    // 0.216, while 10 / 255 is about 0.0392, below the joint, and decodes to about 0.00304.
    const unsigned char texel[4] = {128, 10, 255, 255};
    picture.setImage(0, 1, 1, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, texel, false);
    // The pool hands out the same object again and a program keeps its uniforms, so this sampler
    // is still set when the next line draws.
    pool.get("blitsrgb").setSampler("tex", picture);
    std::vector<float> blit = drawIntoFloatTarget(pool.get("blitsrgb"), 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(blit[0], srgbToLinear(128.0 / 255.0), 1e-4);
    EXPECT_NEAR(blit[1], srgbToLinear(10.0 / 255.0), 1e-5);
    EXPECT_NEAR(blit[2], 1.0f, 1e-4);
}

} // namespace
