/*
 * Draws the layer tree in the current OpenGL context: images and packed Y'CbCr pictures through
 * shaders, the border through clears. make builds the programs, and begin sets the projection and
 * colour that the draws after it read. Picture textures are kept in a few slots by size. A missing
 * size goes on a wanted list, is handed out by takeWantedPictureTextures, comes back through
 * pictureTextureMade and enters a slot at the next begin; in-place mode or an urgent call makes it
 * on the spot instead.
 */
#include "View/LayerRenderer.h"

#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "View/UYVYTexture.h"

#include <QGenericMatrix>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVector2D>
#include <QVector3D>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const char *const vertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
uniform mat4 projection;
varying vec2 coord;
void main() {
    coord = texCoord;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// The colour controls act on the colour before its alpha is applied.
const char *const imageShader = R"(
uniform sampler2D image;
uniform mat3 colorMatrix;
uniform vec3 colorOffset;
varying vec2 coord;
void main() {
    vec4 c = texture2D(image, coord);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : c.rgb;
    gl_FragColor = vec4(clamp(colorMatrix * rgb + colorOffset, 0.0, 1.0) * c.a, c.a);
}
)";

// coord is in picture pixels, row 0 at the top; each texel holds a pair of
// pixels (Cb, Y0, Cr, Y1). The sampler interpolates between rows; across,
// each texel is read at its centre and the shader interpolates: luma
// between the two pixels nearest, chroma between the two pairs nearest, a
// pair's chroma being sited at its left pixel (MPEG-2, H.264) or between
// its two pixels (JPEG): chromaShift 0 or 0.5. Where each chroma row was
// taken for two picture rows (a 4:2:0 stream), the chroma is read between
// the rows of those pairs of rows, sited between their two rows. Two
// texture reads a point, four for such a picture. Without COLOR_CONTROLS
// defined, the colour is drawn as it is.
const char *const pictureShader = R"(
uniform sampler2D picture;
uniform vec2 texels;
uniform float lastPixel;
uniform float chromaShift;
uniform float chromaRowPairs;
uniform mat3 toRgb;
uniform vec3 offset;
#ifdef COLOR_CONTROLS
uniform mat3 colorMatrix;
uniform vec3 colorOffset;
#endif
varying vec2 coord;
void main() {
    float x = clamp(coord.x, 0.5, lastPixel);
    // The chroma pairs a and b; the luma pixels lie in them. The edges
    // clamp reads past them to the first or last pair.
    float pairs = (x - 0.5 - chromaShift) * 0.5;
    float firstPair = floor(pairs);
    float s0 = (firstPair + 0.5) / texels.x;
    float s1 = (firstPair + 1.5) / texels.x;
    float t = coord.y / texels.y;
    vec4 a = texture2D(picture, vec2(s0, t));
    vec4 b = texture2D(picture, vec2(s1, t));
    float left = floor(x - 0.5);
    float leftPair = floor(left * 0.5);
    bool even = left - 2.0 * leftPair < 0.5;
    vec4 l = leftPair > firstPair + 0.5 ? b : a;
    float luma = mix(even ? l.g : l.a, even ? l.a : b.g, x - 0.5 - left);
    vec2 ca = a.rb, cb = b.rb;
    if (chromaRowPairs > 0.5) {
        float c = (coord.y - 1.0) * 0.5;
        float row = floor(c);
        float ct = (2.0 * row + 1.5 + (c - row)) / texels.y;
        ca = texture2D(picture, vec2(s0, ct)).rb;
        cb = texture2D(picture, vec2(s1, ct)).rb;
    }
    vec2 chroma = mix(ca, cb, pairs - firstPair);
    vec3 rgb = clamp(toRgb * (vec3(luma, chroma) - offset), 0.0, 1.0);
#ifdef COLOR_CONTROLS
    rgb = clamp(colorMatrix * rgb + colorOffset, 0.0, 1.0);
#endif
    gl_FragColor = vec4(rgb, 1.0);
}
)";

// Y'CbCr to R'G'B' for the luma weights kr and kb, video or full range.
QMatrix3x3 yuvToRgb(float kr, float kb, bool fullRange)
{
    // The three weights add up to 1: 0.299 and 0.114 leave 0.587 for green.
    const float kg = 1 - kr - kb;
    // Video range puts luma in 219 steps and chroma in 224, so both are stretched to full scale.
    // With the offset drawPicture sets, luma 235 gives (235 - 16) / 255 × 255 / 219 = 1.
    const float y = fullRange ? 1.0f : 255.0f / 219, c = fullRange ? 1.0f : 255.0f / 224;
    // Row by row, red, green and blue from Y', Cb and Cr. In full range with kr 0.299, red takes 2
    // × 0.701 = 1.402 of Cr.
    const float values[9] = {
        y, 0, 2 * (1 - kr) * c,
        y, -2 * kb * (1 - kb) / kg * c, -2 * kr * (1 - kr) / kg * c,
        y, 2 * (1 - kb) * c, 0,
    };
    return QMatrix3x3(values);
}

// The matrix for a picture's colours, made once for each of the four.
const QMatrix3x3 &toRgb(const PictureColors &colors, int height)
{
    static const QMatrix3x3 matrices[2][2] = {
        {yuvToRgb(0.299f, 0.114f, false), yuvToRgb(0.299f, 0.114f, true)},
        {yuvToRgb(0.2126f, 0.0722f, false), yuvToRgb(0.2126f, 0.0722f, true)},
    };
    // BT709 picks the second row and full range the second column, in the order the table is
    // filled.
    return matrices[colors.matrixAt(height) == PictureColors::Matrix::BT709][colors.fullRange];
}

// Stops at the first step that fails, leaving its message in the program's log for make to report.
// The attribute locations must be bound before linking, which is when they take effect; setQuad
// relies on 0 and 1.
bool build(QOpenGLShaderProgram &program, const QByteArray &fragmentShader)
{
    return program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader)
           && program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader)
           && (program.bindAttributeLocation("position", 0), program.bindAttributeLocation("texCoord", 1),
               program.link());
}

}

const QString LayerRenderer::errorDomain = QStringLiteral("LayerRenderer");

std::unique_ptr<LayerRenderer> LayerRenderer::make(ZError *error)
{
    // Logs the details, fills in the error when the caller wants one, and gives the null that make
    // returns.
    auto fail = [error](ErrorCode code, const char *description, const QString &details) {
        zLogLine(QStringLiteral("[LayerRenderer] no picture: ") + details);
        if (error)
            *error = ZError{errorDomain, code, ZLocalized(description)};
        return nullptr;
    };
    if (!QOpenGLContext::currentContext())
        return fail(NoContext, "No picture: OpenGL is not available", QStringLiteral("no OpenGL context"));
    std::unique_ptr<LayerRenderer> renderer(new LayerRenderer);
    // The define stands ahead of the source, so that one shader text yields both picture programs.
    const QByteArray withColorControls = QByteArrayLiteral("#define COLOR_CONTROLS\n") + pictureShader;
    for (auto [program, shader] : {std::pair{&renderer->_imageProgram, QByteArray(imageShader)},
                                   std::pair{&renderer->_pictureProgram, withColorControls},
                                   std::pair{&renderer->_neutralPictureProgram, QByteArray(pictureShader)}}) {
        if (!build(*program, shader))
            return fail(NoShaders, "No picture: the OpenGL shaders cannot be built",
                        QStringLiteral("shaders not built: ") + program->log().trimmed());
    }
    return renderer;
}

void LayerRenderer::begin(const QSizeF &rootSize, PictureFlip flip, const ColorMatrix &color)
{
    // Done first, so that this drawing already finds the textures that have arrived.
    adoptMadePictureTextures();
    _color = color;
    _rootSize = rootSize;
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    // The black background is filtered with the rest of the tree.
    const QVector3D background = color.map(QVector3D(0, 0, 0));
    gl->glClearColor(background.x(), background.y(), background.z(), 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glEnable(GL_BLEND);
    // Colours come premultiplied from the image shader, so the source is added whole and only what
    // lies beneath is scaled by the alpha.
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A flip turns the whole tree about the centre of the root layer.
    float left = 0, right = float(rootSize.width()), bottom = 0, top = float(rootSize.height());
    // Swapping two sides of the projection mirrors the drawing: in a root 800 wide, x = 0 then
    // lands on the right edge and x = 800 on the left.
    if (flip == PictureFlip::LeftRight)
        std::swap(left, right);
    else if (flip == PictureFlip::TopBottom)
        std::swap(bottom, top);
    _projection.setToIdentity();
    _projection.ortho(left, right, bottom, top, -1, 1);
}

void LayerRenderer::drawBorder(float width, const QColor &color)
{
    // Written so that a NaN width is turned away too; an empty root size would make the division
    // below meaningless.
    if (!(width > 0) || _rootSize.isEmpty())
        return;
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint w = viewport[2], h = viewport[3];
    // From points to viewport pixels: a width of 2 in a root 800 wide, shown 1600 pixels wide,
    // gives 4. A thinner border still gets one pixel.
    const GLint edge = std::max<GLint>(1, GLint(std::lround(double(width) * w / _rootSize.width())));
    // A clear is bounded by the scissor box but not by the viewport, and passes by the projection
    // and the shaders. The border therefore stays in place under a flip and keeps its own colour.
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glClearColor(color.redF(), color.greenF(), color.blueF(), 1);
    // Bottom, top, left and right, as x, y, width and height from the bottom left. The strips
    // overlap at the corners, which does no harm in one opaque colour.
    const GLint strips[4][4] = {{0, 0, w, edge}, {0, h - edge, w, edge}, {0, 0, edge, h}, {w - edge, 0, edge, h}};
    for (const auto &strip : strips) {
        gl->glScissor(viewport[0] + strip[0], viewport[1] + strip[1], strip[2], strip[3]);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the scissor would confine later draws and clears to the last strip.
    gl->glDisable(GL_SCISSOR_TEST);
}

// The program must be bound. The neutral picture program is compiled without these uniforms, so
// drawPicture skips this call for it.
void LayerRenderer::setColorUniforms(QOpenGLShaderProgram &program)
{
    program.setUniformValue("colorMatrix", _color.matrix);
    program.setUniformValue("colorOffset", _color.offset);
}

// Sets the corners for the bound program. s and t are the texture coordinates at the far edges: 1
// and 1 for an image, the size in pixels for a picture, whose shader scales them itself.
void LayerRenderer::setQuad(QOpenGLShaderProgram &program, const QRectF &frame, float s, float t)
{
    // Triangle strip: bottom left, bottom right, top left, top right; texture
    // row 0 is the top edge of the frame.
    const float l = float(frame.left()), r = float(frame.right());
    const float b = float(frame.top()), top = float(frame.bottom());
    const float positions[8] = {l, b, r, b, l, top, r, top};
    const float texCoords[8] = {0, t, s, t, 0, 0, s, 0};
    // OpenGL reads these arrays from memory only at glDrawArrays, after this method has returned,
    // so they are kept in members rather than on the stack.
    std::copy(positions, positions + 8, _positions);
    std::copy(texCoords, texCoords + 8, _texCoords);
    program.setUniformValue("projection", _projection);
    program.enableAttributeArray(0);
    program.enableAttributeArray(1);
    program.setAttributeArray(0, _positions, 2);
    program.setAttributeArray(1, _texCoords, 2);
}

void LayerRenderer::drawImage(unsigned texture, const QRectF &frame)
{
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    _imageProgram.bind();
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    _imageProgram.setUniformValue("image", 0);
    setColorUniforms(_imageProgram);
    setQuad(_imageProgram, frame, 1, 1);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    _imageProgram.release();
}

// The context must be current. Textures received but not yet adopted by a begin belong to the
// renderer too, and are deleted here.
LayerRenderer::~LayerRenderer()
{
    for (PictureSlot &slot : _pictureSlots)
        slot.texture.release();
    for (auto &[texels, texture] : _pictureTexturesMade)
        QOpenGLContext::currentContext()->functions()->glDeleteTextures(1, &texture);
}

LayerRenderer::PictureSlot *LayerRenderer::pictureSlot(QSize texels)
{
    for (PictureSlot &slot : _pictureSlots)
        if (slot.texture.hasStorage() && slot.texture.textureSize() == texels)
            return &slot;
    return nullptr;
}

// An empty slot comes first; otherwise the one used longest ago is given, and the caller replaces
// its texture.
LayerRenderer::PictureSlot &LayerRenderer::freePictureSlot()
{
    PictureSlot *chosen = &_pictureSlots[0];
    for (PictureSlot &slot : _pictureSlots) {
        if (!slot.texture.hasStorage())
            return slot;
        if (slot.lastUse < chosen->lastUse)
            chosen = &slot;
    }
    return *chosen;
}

// Gives null when no texture of this size is there and none may be made now. The size is then
// asked for, and a later call finds the texture once a begin has adopted it. Making one in place
// can take over the slot of another size, so a pointer from an earlier call may then stand for a
// different texture.
UYVYTexture *LayerRenderer::pictureTexture(const ZPicture &picture, bool now)
{
    const QSize texels = UYVYTexture::textureSizeFor(picture);
    PictureSlot *slot = pictureSlot(texels);
    if (!slot && !now && !_pictureTexturesInPlace) {
        wantPictureTexture(texels);
        return nullptr;
    }
    if (!slot) {
        slot = &freePictureSlot();
        slot->texture.makeStorage(texels);
    }
    // The counter only grows, so the smallest lastUse marks the slot left alone longest.
    slot->lastUse = ++_pictureUses;
    return &slot->texture;
}

// Asks ahead for sizes expected soon, so that their first picture need not wait. In-place mode
// asks for nothing, as pictureTexture then makes what it lacks.
void LayerRenderer::preparePictureTextures(const std::vector<QSize> &pictureSizes)
{
    for (const QSize &size : pictureSizes) {
        const QSize texels = UYVYTexture::textureSizeFor(size.width(), size.height());
        if (!texels.isEmpty() && !pictureSlot(texels) && !_pictureTexturesInPlace)
            wantPictureTexture(texels);
    }
}

void LayerRenderer::wantPictureTexture(QSize texels)
{
    const auto has = [texels](const std::vector<QSize> &sizes) {
        return std::find(sizes.begin(), sizes.end(), texels) != sizes.end();
    };
    // A size waiting to be taken, or taken and still being made, is not asked for twice.
    if (!has(_pictureTexturesWanted) && !has(_pictureTexturesGiven))
        _pictureTexturesWanted.push_back(texels);
}

std::vector<QSize> LayerRenderer::takeWantedPictureTextures()
{
    // Noted as given before the wanted list is emptied, so that drawings in the meantime do not
    // ask for the same sizes again.
    _pictureTexturesGiven.insert(_pictureTexturesGiven.end(), _pictureTexturesWanted.begin(),
                                 _pictureTexturesWanted.end());
    return std::exchange(_pictureTexturesWanted, {});
}

// Takes over the texture but only queues it, with no OpenGL call, so the context need not be
// current here; the next begin puts it in a slot.
void LayerRenderer::pictureTextureMade(QSize texels, unsigned texture)
{
    _pictureTexturesGiven.erase(std::remove(_pictureTexturesGiven.begin(), _pictureTexturesGiven.end(), texels),
                                _pictureTexturesGiven.end());
    _pictureTexturesMade.emplace_back(texels, texture);
}

// Drops the outstanding requests, since pictureTexture now makes missing sizes itself. A texture
// that still arrives through pictureTextureMade is adopted all the same.
void LayerRenderer::makePictureTexturesInPlace()
{
    _pictureTexturesInPlace = true;
    _pictureTexturesWanted.clear();
    _pictureTexturesGiven.clear();
}

void LayerRenderer::adoptMadePictureTextures()
{
    for (auto [texels, texture] : std::exchange(_pictureTexturesMade, {})) {
        if (pictureSlot(texels)) {
            // Made here meanwhile, for a drawing read back at once.
            QOpenGLContext::currentContext()->functions()->glDeleteTextures(1, &texture);
            continue;
        }
        PictureSlot &slot = freePictureSlot();
        slot.texture.adopt(texture, texels);
        // Counted as a use, so that the next texture adopted in this loop does not pick the same
        // slot as the oldest.
        slot.lastUse = ++_pictureUses;
    }
}

void LayerRenderer::warmUpPictureDrawing()
{
    // Three pairs by three rows of black: neither side of its texture is a
    // power of two, as neither is for the movies', and the driver builds its
    // code for that.
    std::array<uint8_t, 3 * 3 * 4> black;
    // One pair of black pixels in video range, as Cb, Y0, Cr, Y1: luma 16 and chroma 128 become 0
    // once the offset is taken off.
    for (size_t i = 0; i < black.size(); i += 4)
        std::copy_n(std::array<uint8_t, 4>{128, 16, 128, 16}.begin(), 4, black.begin() + i);
    // Six pixels by three rows, at two bytes a pixel: 12 bytes a row, 36 in all.
    const ZPicture picture{black.data(), 6, 3, 12, 0, {}};
    UYVYTexture texture;
    texture.makeStorage(UYVYTexture::textureSizeFor(picture));
    texture.upload(picture);
    // Goes through drawPicture itself, so that the driver meets the state a movie's picture is
    // drawn with.
    drawPicture(texture, QRectF(0, 0, 1, 1));
    texture.release();
}

// Draws over what is beneath, without blending, with the projection and colour of the last begin.
// With neutral colour controls it takes the program that leaves out their arithmetic.
void LayerRenderer::drawPicture(const UYVYTexture &picture, const QRectF &frame)
{
    // A slot drawn is kept over those drawn longer ago.
    for (PictureSlot &slot : _pictureSlots)
        if (&slot.texture == &picture)
            slot.lastUse = ++_pictureUses;
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    const QSize texels = picture.textureSize();
    const bool neutral = _color.isIdentity();
    QOpenGLShaderProgram &program = neutral ? _neutralPictureProgram : _pictureProgram;
    program.bind();
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, picture.texture());
    program.setUniformValue("picture", 0);
    program.setUniformValue("texels", QVector2D(texels.width(), texels.height()));
    // The centre of the last pixel, 5.5 for a width of 6; the shader holds its reads between 0.5
    // and this.
    program.setUniformValue("lastPixel", float(picture.pictureWidth()) - 0.5f);
    program.setUniformValue("chromaShift", picture.colors().chromaCentred ? 0.5f : 0.0f);
    program.setUniformValue("chromaRowPairs", picture.colors().chromaRowPairs ? 1.0f : 0.0f);
    const PictureColors colors = picture.colors();
    program.setUniformValue("toRgb", toRgb(colors, texels.height()));
    // What the shader subtracts before the matrix: the black level of luma, 0 in full range, and
    // the middle value that stands for no chroma.
    program.setUniformValue("offset", QVector3D(colors.fullRange ? 0.0f : 16.0f / 255, 128.0f / 255, 128.0f / 255));
    if (!neutral)
        setColorUniforms(program);
    // Coordinates in picture pixels: a texel holds two pixels across but one row down, so the
    // texture's height serves as the number of rows.
    setQuad(program, frame, float(picture.pictureWidth()), float(texels.height()));
    // The picture is opaque, so blending would change nothing. It is turned on again for the image
    // layers drawn after it, since drawImage does not set it.
    gl->glDisable(GL_BLEND);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl->glEnable(GL_BLEND);
    program.release();
}
