// Pictures drawn by chafa: into picture cells for the screen, or printed for
// the terminal on standard output.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>  // environ

#include "platform/cp437.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_libraries.h"

namespace kestrova::platform {
namespace {

using picture::PictureLibraries;

// Terminal cells are about twice as tall as they are wide.
constexpr float cellAspect = 0.5F;
// A height no picture reaches: printed pictures are bounded by their width alone.
constexpr int unboundedRows = 100000;
// The first colour of the 256-colour cube, black: themes redefine 0-15, never it.
constexpr int cubeBlack = 16;

template <typename Object>
using Holder = std::unique_ptr<Object, void (*)(Object*)>;

const PictureLibraries& libraries() { return *picture::pictureLibraries(); }

// Block and border symbols where Unicode shows, ASCII where it does not;
// never a double-width one.
Holder<ChafaSymbolMap> symbolsFor(bool unicode)
{
    const PictureLibraries& chafa = libraries();
    Holder<ChafaSymbolMap> symbols(chafa.chafa_symbol_map_new(), chafa.chafa_symbol_map_unref);
    const auto tags = unicode ? ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER | CHAFA_SYMBOL_TAG_SPACE)
                              : CHAFA_SYMBOL_TAG_ASCII;
    chafa.chafa_symbol_map_add_by_tags(symbols.get(), tags);
    chafa.chafa_symbol_map_remove_by_tags(symbols.get(), CHAFA_SYMBOL_TAG_WIDE);
    return symbols;
}

// The picture drawn on a canvas of that area, in that mode.
Holder<ChafaCanvas> drawnCanvas(const Picture& picture, CellArea area, ChafaCanvasMode mode, bool unicode)
{
    const PictureLibraries& chafa = libraries();
    const Holder<ChafaSymbolMap> symbols = symbolsFor(unicode);
    const Holder<ChafaCanvasConfig> config(chafa.chafa_canvas_config_new(), chafa.chafa_canvas_config_unref);
    chafa.chafa_canvas_config_set_geometry(config.get(), area.columns, area.rows);
    chafa.chafa_canvas_config_set_canvas_mode(config.get(), mode);
    chafa.chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
    chafa.chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    Holder<ChafaCanvas> canvas(chafa.chafa_canvas_new(config.get()), chafa.chafa_canvas_unref);
    chafa.chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, picture.rgba.data(),
                                       picture.width, picture.height, picture.width * 4);
    return canvas;
}

// Chafa's palette for the terminal's colours: of the 256, the 240 that
// themes leave alone.
ChafaCanvasMode modeFor(int colours)
{
    if (colours >= 256)
        return CHAFA_CANVAS_MODE_INDEXED_240;
    return colours >= 16 ? CHAFA_CANVAS_MODE_INDEXED_16 : CHAFA_CANVAS_MODE_INDEXED_8;
}

// Whether the environment says the terminal shows 24-bit colour.
bool saysTrueColour()
{
    const char* said = std::getenv("COLORTERM");
    return said && (std::strcmp(said, "truecolor") == 0 || std::strcmp(said, "24bit") == 0);
}

// What the terminal of the environment takes, by the sequences chafa knows
// for it; 24-bit colour only where COLORTERM says so, as many terminals of
// types that chafa gives it cannot show it.
ChafaCanvasMode modeFor(ChafaTermInfo* terminal)
{
    const PictureLibraries& chafa = libraries();
    if (saysTrueColour() && chafa.chafa_term_info_have_seq(terminal, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    if (chafa.chafa_term_info_have_seq(terminal, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
        return CHAFA_CANVAS_MODE_INDEXED_240;
    if (chafa.chafa_term_info_have_seq(terminal, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16))
        return CHAFA_CANVAS_MODE_INDEXED_16;
    return CHAFA_CANVAS_MODE_INDEXED_8;
}

std::uint8_t colourNumber(int raw, int colours)
{
    // A cell with no colour of its own (transparent) shows black.
    if (raw < 0 || raw >= colours)
        return colours >= 256 ? cubeBlack : 0;
    return static_cast<std::uint8_t>(raw);
}

ScreenCell cellOf(ChafaCanvas* canvas, int column, int row, CellCapabilities capabilities)
{
    const PictureLibraries& chafa = libraries();
    const gunichar shown = chafa.chafa_canvas_get_char_at(canvas, column, row);
    gint foreground = 0;
    gint background = 0;
    chafa.chafa_canvas_get_raw_colors_at(canvas, column, row, &foreground, &background);
    ScreenCell cell;
    cell.picture = true;
    cell.foreground = colourNumber(foreground, capabilities.colours);
    cell.background = colourNumber(background, capabilities.colours);
    if (!capabilities.unicode) {
        cell.character = shown >= 0x20 && shown < 0x7F ? static_cast<std::uint8_t>(shown) : ' ';
        return cell;
    }
    // Every symbol chafa is given lies in the Basic Multilingual Plane.
    cell.symbol = shown <= 0xFFFF ? static_cast<char16_t>(shown) : u' ';
    cell.character = cp437FromUnicode(cell.symbol).value_or(missingGlyph);
    return cell;
}

}  // namespace

CellArea fitPicture(const Picture& picture, CellArea bounds)
{
    CellArea fitted = bounds;
    libraries().chafa_calc_canvas_geometry(picture.width, picture.height, &fitted.columns, &fitted.rows, cellAspect,
                                           TRUE, FALSE);
    return fitted;
}

std::vector<ScreenCell> pictureCells(const Picture& picture, CellArea area, CellCapabilities capabilities)
{
    const Holder<ChafaCanvas> canvas = drawnCanvas(picture, area, modeFor(capabilities.colours), capabilities.unicode);
    std::vector<ScreenCell> cells;
    cells.reserve(static_cast<std::size_t>(area.columns) * static_cast<std::size_t>(area.rows));
    for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column)
            cells.push_back(cellOf(canvas.get(), column, row, capabilities));
    }
    return cells;
}

std::string pictureText(const Picture& picture, int columns, bool unicode)
{
    const PictureLibraries& chafa = libraries();
    const Holder<ChafaTermInfo> terminal(chafa.chafa_term_db_detect(chafa.chafa_term_db_get_default(), environ),
                                         chafa.chafa_term_info_unref);
    const Holder<ChafaCanvas> canvas =
        drawnCanvas(picture, fitPicture(picture, {columns, unboundedRows}), modeFor(terminal.get()), unicode);
    GString* printed = chafa.chafa_canvas_print(canvas.get(), terminal.get());
    std::string text(printed->str, printed->len);
    chafa.g_string_free(printed, TRUE);
    return text + "\n";
}

}  // namespace kestrova::platform
