// Runs talvo on the sample setup in a pseudo-terminal and paints the screen libvterm keeps to
// a PNG, each cell in the colours the terminal shows: the RGB values the program sent, or the
// palette's for the 16 ANSI colours. For looking at the screens as a terminal and its theme
// show them.
//
//   screen_shot OUT.png [--palette vga|xterm|kitty] [--key BYTES]... [NAME=VALUE]...
//
// NAME=VALUE sets the program's environment (TERM is xterm-256color unless set); each --key
// is typed once the layout window shows, with \e, \r and \xNN escapes.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/pty_screen.h"
#include "support/temp_dir.h"

namespace {

using talvo::test::PtyScreen;

// Besides the named escapes, a backslash makes the next character stand for itself, so two
// backslashes give one. A lone backslash at the end of the text is kept.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'e') {
            out += '\x1b';
        } else if (c == 'r') {
            // Here `i` stands on the x, and both digits must still follow: in \x1b the text after
            // x is "1b", read in base 16 as 27. With fewer than two characters left, the x is
            // taken as itself.
            out += '\r';
        } else if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Moves to the second digit; the loop's own step then passes it.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void setColour(cairo_t* cr, std::uint32_t rgb) {
    // Colours are packed as 0xRRGGBB and cairo takes parts from 0 to 1: 0x0000AA gives a blue of
    // 170 / 255, about 0.67. Red is not masked, so the top byte must be zero.
    cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void paint(const PtyScreen& screen, const char* path) {
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Mono 12");
    // The cell: the font's advance and line height.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    // The picture's size depends on the cell's, so the font is measured on a surface of one pixel
    // before the real one can be made.
    cairo_t* probeCr = cairo_create(probe);
    PangoLayout* layout = pango_cairo_create_layout(probeCr);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "M", -1);
    int cellWidth = 0, cellHeight = 0;
    // The font is monospaced, so the width of "M" serves for every cell: 80 columns of 10 pixels
    // would make a picture 800 wide.
    pango_layout_get_pixel_size(layout, &cellWidth, &cellHeight);
    g_object_unref(layout);
    cairo_destroy(probeCr);
    cairo_surface_destroy(probe);

    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, screen.cols() * cellWidth, screen.rows() * cellHeight);
    cairo_t* cr = cairo_create(surface);
    layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    for (int row = 0; row < screen.rows(); ++row) {
        for (int col = 0; col < screen.cols(); ++col) {
            const PtyScreen::Cell cell = screen.cell(row, col);
            // The background is painted first, over the whole cell, or it would cover the
            // character.
            setColour(cr, cell.bgRgb);
            cairo_rectangle(cr, col * cellWidth, row * cellHeight, cellWidth, cellHeight);
            cairo_fill(cr);
            // A blank needs nothing but its background.
            if (cell.text == " ") continue;
            setColour(cr, cell.fgRgb);
            pango_layout_set_text(layout, cell.text.c_str(), -1);
            cairo_move_to(cr, col * cellWidth, row * cellHeight);
            pango_cairo_show_layout(cr, layout);
        }
    }
    g_object_unref(layout);
    pango_font_description_free(font);
    cairo_destroy(cr);
    // The surface holds the pixels and outlives the drawing context, so it is released only once
    // the file is written.
    cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: screen_shot OUT.png [--palette vga|xterm|kitty] "
                     "[--key BYTES]... [NAME=VALUE]...\n");
        // Wrong usage ends with 2; a sample that cannot be opened or a window that does not show
        // ends with 1.
        return 2;
    }
    // Set before the arguments are read, so that a TALVO_COM1=VALUE argument replaces it.
    std::map<std::string, std::string> environment = {{"TALVO_COM1", "sim"}};
    std::vector<std::string> keys;
    const std::array<std::uint32_t, 16>* palette = &PtyScreen::kXtermPalette;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option needs a value after it. As the last argument it falls through to the
        // NAME=VALUE branch and, having no equals sign, is ignored.
        if (arg == "--palette" && i + 1 < argc) {
            const std::string name = argv[++i];
            // Any other name gives the xterm palette, which is also the default.
            palette = name == "vga"     ? &PtyScreen::kVgaPalette
                      : name == "kitty" ? &PtyScreen::kKittyPalette
                                        : &PtyScreen::kXtermPalette;
        } else if (arg == "--key" && i + 1 < argc) {
            keys.push_back(unescape(argv[++i]));
        } else if (const auto eq = arg.find('='); eq != std::string::npos) {
            // Split at the first equals sign, so a value may hold more of them: A=b=c sets A to
            // "b=c".
            environment[arg.substr(0, eq)] = arg.substr(eq + 1);
        }
    }
    // The program runs on a copy of the sample in a folder of its own, so what it saves there
    // leaves the source tree alone. The folder is declared before the screen and so is removed
    // after the screen is gone.
    talvo::test::TempDir dir;
    std::FILE* in = std::fopen(TALVO_SOURCE_DIR "/examples/SAMPLE.KBD", "rb");
    if (in == nullptr) return 1;
    std::string sample;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        sample.append(buf, n);
    std::fclose(in);
    dir.write("SAMPLE.KBD", sample);

    PtyScreen screen;
    screen.setPalette(*palette);
    screen.start(TALVO_EXE, {"SAMPLE"}, dir.path(), environment);
    if (!screen.waitForText("Define Keyboard Layout")) {
        std::fprintf(stderr, "screen_shot: the layout window did not show\n");
        return 1;
    }
    screen.settle();
    for (const std::string& key : keys)
        screen.key(key);
    // The keys' effects must reach the screen before it is painted, and it is painted before
    // SIGTERM, while the program's window is still up.
    screen.settle(200);
    paint(screen, argv[1]);
    screen.signal(SIGTERM);
    screen.waitExit();
    return 0;
}
